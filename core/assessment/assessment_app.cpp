#include "assessment/assessment_app.h"

namespace kelpwise {

AssessmentApp::AssessmentApp(Messages& messages)
    : marineAssessment(Environment::Marine, messages),
      freshwaterAssessment(Environment::Freshwater, messages) {}

SiteAssessment& AssessmentApp::assessment(Environment environment) {
    return environment == Environment::Freshwater ? freshwaterAssessment : marineAssessment;
}

}  // namespace kelpwise
