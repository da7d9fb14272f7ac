// BusDetailsView: the detail of one campus bus line, opened from a station's line in
// AroundBusView with the line's ID `id_`.
//
// At load (its spinner running) the table is hidden until the answer of
// "%@/Api/CampRound/GetBusLineByID" (request number and tag 49) with `id`. The first line
// record (core::BusLineDetail) fills five rows: the line's name; "起始站点: %@ - %@";
// "首末班时间 %@ - %@"; "途径站点:"; and the stations the line passes. An empty answer shows
// "没有您要查询的记录了"; a failure the base's "连接失败".
//
// The screen owns its table (through its view) and its request objects (through `dataDict`).
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/Color.h"
#include "kit/ui/TableView.h"

namespace info {

class BusDetailsView : public core::ViewController,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate {
public:
    static constexpr int kRequestNumber = 49;
    static constexpr const char* kLinesKey = "BusDetails_Data";
    // The tag of the stations label of the last row.
    static constexpr int kStationsLabelTag = 4004;

    // Title "线路详细信息".
    BusDetailsView();

    const std::string& id_() const { return lineId_; }
    void setId_(const std::string& id) { lineId_ = id; }
    const kit::Color& selectedColor() const { return selectedColor_; }
    void setSelectedColor(const kit::Color& color) { selectedColor_ = color; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::HttpDataItem> lineRecord() const;

    std::string lineId_;
    kit::Color selectedColor_ = kit::Color::clear();
    std::shared_ptr<kit::TableView> tableView_;
};

}  // namespace info
