// CardScreenChrome: the title bar of the card screens that build their own (the
// card-operation base and the holder information): the page background "#f4f4f4", the title
// label and the back button in place of the bar's own back button.
//
// install() puts them up on `screen` and returns the title label. A tap on the back button
// runs `back` only while `screen` is alive (the button may outlive it in the bar).
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

namespace card {

class CardScreenChrome {
public:
    static std::shared_ptr<kit::Label> install(kit::ViewController& screen,
                                               std::function<void()> back);
};

}  // namespace card
