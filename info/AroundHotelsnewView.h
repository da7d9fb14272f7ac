// AroundHotelsnewView: the hotels near the campus: the places list of AroundShopsnewView
// asking for `typeCode` "Hotel".
#pragma once

#include "info/AroundShopsnewView.h"

namespace info {

class AroundHotelsnewView : public AroundShopsnewView {
public:
    void startDownLoad(int number) override;
};

}  // namespace info
