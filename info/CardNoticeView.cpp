/*
 * Supplies the requests, row parser, cell texts and details path for card notices, while the base
 * class runs categories, paging and selection. The base calls startListQueryLoad first and
 * startDownLoad once the categories have been answered.
 */
#include "info/CardNoticeView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"

namespace info {

void CardNoticeView::startListQueryLoad(int number) {
    // Setting the list-query delegate routes the answer to the base's HttpListQueryComplete, which
    // builds the category bar and then asks for rows.
    auto request = dataDict().request(number);
    request->setListQueryDelegate(sharedAs<core::HttpListQueryDelegate>());
    request->downLoadWithUrl(core::serverUrl("%@/Api/VelNotice/GetCardType"), core::Form{}, number);
}

void CardNoticeView::startDownLoad(int number) {
    // With no category chosen, lmid is still sent, as an empty string. The number must be passed
    // on unchanged, because the base derives the category and its list key from it.
    core::Form form{
        {"lmid", typeCode().value_or("")}, {"pageIndex", currentPageIndex()}, {"pageSize", "10"}};
    startRequest(number, core::serverUrl("%@/Api/VelNotice/GetCardNoticeList"), form, number);
}

core::ItemList CardNoticeView::rowsOfAnswer(const std::string& body) const {
    return core::GetsJSONValues::getsCardNoticeListData(body);
}

void CardNoticeView::fillCell(ListQueryCell& cell, const core::HttpDataItem& row) const {
    cell.content()->setText(core::textForm(row.slot(core::CardNotice::BZ)));
    cell.publisher()->setText("发布人: " + core::textForm(row.slot(core::CardNotice::FBZ)));
    cell.time()->setText(core::textForm(row.slot(core::CardNotice::CJSJ)));
}

std::string CardNoticeView::detailsUrlFor(const core::HttpDataItem& row) const {
    return "cardnotice/detail?fbxxid=" + core::textForm(row.slot(core::CardNotice::FBXXID));
}

}  // namespace info
