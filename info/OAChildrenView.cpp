#include "info/OAChildrenView.h"

#include "core/AnswerValue.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"

namespace info {

// The category is read before the list base asks its first page.
void OAChildrenView::viewDidLoad() {
    codeString_ = core::textForm(kit::UserDefaults::standard().object(core::keys::OAJudgeCode));
    OATaskListView::viewDidLoad();
    tableView()->setUserInteractionEnabled(true);
}

}  // namespace info
