/*
 * Keeps entries of several kinds in one map, each a variant holding a single kind at a time.
 * Setters overwrite whatever the key held; typed reads go through find, which gives null for a
 * missing key and for another kind alike. Request objects share the map with the rest, so a text
 * set under "5" displaces request 5.
 */
#include "core/DataDict.h"

namespace core {

std::shared_ptr<HttpDownLoad> DataDict::request(int number) {
    std::string key = requestKey(number);
    if (auto* held = find<std::shared_ptr<HttpDownLoad>>(key); held && *held)
        return *held;
    auto made = HttpDownLoad::make();
    // An entry of another kind or a null pointer under this number must give way, or the next call
    // would make a second object.
    entries_.insert_or_assign(key, Entry(std::in_place_type<std::shared_ptr<HttpDownLoad>>, made));
    return made;
}

std::shared_ptr<HttpDownLoad> DataDict::startRequest(int number,
                                                     std::weak_ptr<HttpDownLoadDelegate> delegate,
                                                     const std::string& url,
                                                     const std::optional<Form>& form, int tag) {
    auto made = request(number);
    // Set before the start, so the callback target is in place for whatever the download reports.
    made->setDelegate(std::move(delegate));
    made->downLoadWithUrl(url, form, tag);
    return made;
}

std::shared_ptr<HttpDownLoad> DataDict::existingRequest(int number) const {
    auto* held = find<std::shared_ptr<HttpDownLoad>>(requestKey(number));
    return held ? *held : nullptr;
}

std::optional<std::string> DataDict::text(const std::string& key) const {
    if (auto* held = find<std::string>(key))
        return *held;
    return std::nullopt;
}

void DataDict::setText(const std::string& key, std::string text) {
    entries_.insert_or_assign(key, Entry(std::in_place_type<std::string>, std::move(text)));
}

// The pointer leads into the map entry: removing the key or storing another kind under it leaves
// it dangling.
const ItemList* DataDict::list(const std::string& key) const {
    return find<ItemList>(key);
}

ItemList DataDict::listOrEmpty(const std::string& key) const {
    auto* held = find<ItemList>(key);
    return held ? *held : ItemList();
}

void DataDict::setList(const std::string& key, ItemList list) {
    entries_.insert_or_assign(key, Entry(std::in_place_type<ItemList>, std::move(list)));
}

void DataDict::appendList(const std::string& key, const ItemList& page) {
    // A missing key gets the variant's first alternative, a null request pointer, which the test
    // below turns into an empty list; an entry of another kind is dropped the same way.
    auto& entry = entries_[key];
    if (!std::holds_alternative<ItemList>(entry))
        entry.emplace<ItemList>();
    auto& list = std::get<ItemList>(entry);
    // Pages of 10 and 4 records give 14, duplicates included.
    list.insert(list.end(), page.begin(), page.end());
}

kit::OptJson DataDict::json(const std::string& key) const {
    if (auto* held = find<kit::Json>(key))
        return *held;
    return std::nullopt;
}

void DataDict::setJson(const std::string& key, kit::Json value) {
    entries_.insert_or_assign(key, Entry(std::in_place_type<kit::Json>, std::move(value)));
}

std::shared_ptr<HttpDataItem> DataDict::item(const std::string& key) const {
    auto* held = find<std::shared_ptr<HttpDataItem>>(key);
    return held ? *held : nullptr;
}

void DataDict::setItem(const std::string& key, std::shared_ptr<HttpDataItem> item) {
    entries_.insert_or_assign(
        key, Entry(std::in_place_type<std::shared_ptr<HttpDataItem>>, std::move(item)));
}

}  // namespace core
