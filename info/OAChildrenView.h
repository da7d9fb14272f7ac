// OAChildrenView: the items of one office category (notices, documents, duty plans, mails...).
// The dispatcher opens it for the office category codes and writes the code to the user default
// `OAJudgeCode` just before; the screen takes its text form once, when its view loads, into
// `CodeString`, which it sends as `oaType`. A later change of the default does not reach a
// screen already shown. The table takes touches explicitly.
#pragma once

#include <string>

#include "info/OATaskListView.h"

namespace info {

class OAChildrenView : public OATaskListView {
public:
    const std::string& CodeString() const { return codeString_; }
    void setCodeString(const std::string& code) { codeString_ = code; }

    std::string oaType() const override { return codeString_; }
    void viewDidLoad() override;

private:
    std::string codeString_;
};

}  // namespace info
