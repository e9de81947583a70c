#pragma once

#include "assessment/site_assessment.h"
#include "common/environment.h"

namespace kelpwise {

class Messages;

// The one application object: owns both environments' assessments for the whole run. The
// ports it is given serve every record it owns.
class AssessmentApp {
public:
    explicit AssessmentApp(Messages& messages);
    AssessmentApp(const AssessmentApp&) = delete;
    AssessmentApp& operator=(const AssessmentApp&) = delete;

    SiteAssessment marineAssessment;  // created first
    SiteAssessment freshwaterAssessment;

    [[nodiscard]] SiteAssessment& assessment(Environment environment);
};

}  // namespace kelpwise
