#pragma once

#include "assessment/site_assessment.h"
#include "common/environment.h"

namespace kelpwise {

// The one application object: owns both environments' assessments for the whole run. The
// records hold no ports: each operation that shows messages is handed the port it uses.
class AssessmentApp {
public:
    AssessmentApp();
    AssessmentApp(const AssessmentApp&) = delete;
    AssessmentApp& operator=(const AssessmentApp&) = delete;

    SiteAssessment marineAssessment;  // created first
    SiteAssessment freshwaterAssessment;

    [[nodiscard]] SiteAssessment& assessment(Environment environment);
};

}  // namespace kelpwise
