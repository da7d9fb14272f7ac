/*
 * Turns the shared grid menu into a pushed menu for one fixed group: each appearance rebuilds the
 * list, a tapped record starts the sign-in check, and its answer opens the function.
 */
#include "shell/MySubView.h"

namespace shell {

MySubView::MySubView() {
    setTitle("一卡通应用");
}

void MySubView::viewDidLoad() {
    GridMenuView::viewDidLoad();
    buildAsPushedMenu(true);
}

void MySubView::viewWillAppear(bool animated) {
    GridMenuView::viewWillAppear(animated);
    avatarDisplayInformation();
    setAllFunctionArray(accessToAata(kGroupId));
    tableView()->reloadData();
}

void MySubView::downLoadComplete(core::HttpDownLoad& request) {
    signInCheckAnswered(request);
}

void MySubView::openRecord(const kit::Json& record) {
    openFunctionAfterSignInCheck(record);
}

}  // namespace shell
