// DataDict: a screen's dictionary `dataDict`: its request objects, page counters, parsed lists,
// answer values and records, each under a text key.
//
// Request objects live under the decimal text of their request number ("%d"): request(n) makes
// the object on first use, stores it and hands out the same object for every later request of
// that number. The other entries are under literal keys of the screen's own ("Subsidy_Data",
// `ViewControllerKey`): texts (page counters, names), lists of answer records, JSON values
// (function records, detail values) and single answer records, plus any other object a screen
// keeps (a photo download, a row of buttons). Each key holds one entry; setting a key replaces
// whatever it held, and a typed read of a key that holds another kind of entry finds nothing.
//
// The screen owns its dictionary and the dictionary owns its entries: dropping it (the screen's
// teardown) releases the request objects and so cancels their running requests. Main thread
// only.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/FormData.h"
#include "core/HttpDataItem.h"
#include "core/HttpDownLoad.h"
#include "kit/base/Json.h"

namespace core {

class DataDict {
public:
    // The key of request number n: its decimal text.
    static std::string requestKey(int number) { return std::to_string(number); }

    // The request object of number n, made and stored on first use.
    std::shared_ptr<HttpDownLoad> request(int number);
    // Starts a request on the request object of number n (made on first use) with `delegate`
    // as its callback target; returns the object.
    std::shared_ptr<HttpDownLoad> startRequest(int number,
                                               std::weak_ptr<HttpDownLoadDelegate> delegate,
                                               const std::string& url,
                                               const std::optional<Form>& form, int tag);
    // The request object of number n if one was made, else null.
    std::shared_ptr<HttpDownLoad> existingRequest(int number) const;

    std::optional<std::string> text(const std::string& key) const;
    void setText(const std::string& key, std::string text);

    // The list under `key`; null when there is none.
    const ItemList* list(const std::string& key) const;
    // A copy of the list, empty when there is none.
    ItemList listOrEmpty(const std::string& key) const;
    void setList(const std::string& key, ItemList list);
    // Adds `page` at the end of the list under `key` (made when missing).
    void appendList(const std::string& key, const ItemList& page);

    kit::OptJson json(const std::string& key) const;
    void setJson(const std::string& key, kit::Json value);

    std::shared_ptr<HttpDataItem> item(const std::string& key) const;
    void setItem(const std::string& key, std::shared_ptr<HttpDataItem> item);

    // Any other object, read back by its exact type.
    template <class T>
    void setObject(const std::string& key, std::shared_ptr<T> object) {
        entries_.insert_or_assign(key, Entry(std::in_place_type<std::any>, std::move(object)));
    }
    template <class T>
    std::shared_ptr<T> object(const std::string& key) const {
        auto found = entries_.find(key);
        if (found == entries_.end())
            return nullptr;
        auto* any = std::get_if<std::any>(&found->second);
        auto* held = any ? std::any_cast<std::shared_ptr<T>>(any) : nullptr;
        return held ? *held : nullptr;
    }

    bool contains(const std::string& key) const { return entries_.count(key) > 0; }
    void remove(const std::string& key) { entries_.erase(key); }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    using Entry = std::variant<std::shared_ptr<HttpDownLoad>, std::string, ItemList, kit::Json,
                               std::shared_ptr<HttpDataItem>, std::any>;
    template <class T>
    const T* find(const std::string& key) const {
        auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : std::get_if<T>(&found->second);
    }
    std::map<std::string, Entry> entries_;
};

}  // namespace core
