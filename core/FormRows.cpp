/*
 * Keeps the form's texts in a map held by shared pointer, apart from the reusable fields that show
 * them. bind() copies a row into a field and installs an action that writes each edit back, so
 * text() and firstEmptyRow() see what was typed without asking the fields.
 */
#include "core/FormRows.h"

namespace core {

FormRows::FormRows() : rows_(std::make_shared<std::map<int, Row>>()) {}

void FormRows::addRow(int row, bool secure) {
    (*rows_)[row].secure = secure;
}

bool FormRows::hasRow(int row) const {
    return rows_->count(row) > 0;
}

std::vector<int> FormRows::rows() const {
    std::vector<int> result;
    for (const auto& [row, value] : *rows_)
        result.push_back(row);
    return result;
}

// The static empty string lets an unknown row return a reference without being added to the map.
const std::string& FormRows::text(int row) const {
    static const std::string empty;
    auto it = rows_->find(row);
    return it == rows_->end() ? empty : it->second.text;
}

void FormRows::setText(int row, const std::string& text) {
    (*rows_)[row].text = text;
}

bool FormRows::isSecure(int row) const {
    auto it = rows_->find(row);
    return it != rows_->end() && it->second.secure;
}

// Binding an undeclared row declares it, not secure.
void FormRows::bind(kit::TextField& field, int row) {
    Row& value = (*rows_)[row];
    field.setTag(row);
    field.setSecureTextEntry(value.secure);
    // Without this, a reused field would also go on writing into the row it showed before.
    field.removeAllActions(kit::Control::EditingChanged);
    field.setText(value.text);
    std::weak_ptr<std::map<int, Row>> weak = rows_;
    field.addAction(
        [weak, row](kit::Control& sender) {
            // The row is looked up by number at each edit, and nothing is written once the values
            // are gone.
            auto rows = weak.lock();
            auto* typed = dynamic_cast<kit::TextField*>(&sender);
            if (rows && typed)
                (*rows)[row].text = typed->text();
        },
        kit::Control::EditingChanged);
}

// The map is ordered, so this is the lowest empty row. Blanks count as filled.
std::optional<int> FormRows::firstEmptyRow() const {
    for (const auto& [row, value] : *rows_)
        if (value.text.empty())
            return row;
    return std::nullopt;
}

void FormRows::clearTexts() {
    for (auto& [row, value] : *rows_)
        value.text.clear();
}

void FormRows::clear() {
    rows_->clear();
}

}  // namespace core
