// MyHoldeBookView: the reader's reservations (function code "MyHoldeBook"): the library list
// with `showOrder` 86.
#pragma once

#include "info/MyBorrowView.h"

namespace info {

class MyHoldeBookView : public MyBorrowView {
public:
    MyHoldeBookView() { setShowOrder(kReservations); }
};

}  // namespace info
