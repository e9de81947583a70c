/*
 * Builds one assessment per environment and hands out references, so callers change the stored
 * record itself.
 */
#include "assessment/assessment_app.h"

namespace kelpwise {

AssessmentApp::AssessmentApp()
    : marineAssessment(Environment::Marine), freshwaterAssessment(Environment::Freshwater) {}

SiteAssessment& AssessmentApp::assessment(Environment environment) {
    return environment == Environment::Freshwater ? freshwaterAssessment : marineAssessment;
}

}  // namespace kelpwise
