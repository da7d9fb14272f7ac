// AroundFoodsnewView: the places to eat near the campus: the places list of AroundShopsnewView
// asking for `typeCode` "Food".
#pragma once

#include "info/AroundShopsnewView.h"

namespace info {

class AroundFoodsnewView : public AroundShopsnewView {
public:
    void startDownLoad(int number) override;
};

}  // namespace info
