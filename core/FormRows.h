// FormRows: the values of a form's text-field rows, kept by row.
//
// A form table makes cells only for visible rows and reuses them, so a field is no place to
// keep what was typed: a row scrolled away loses its cell, and a reused cell carries another
// row's text. A form screen declares its rows here (each with its secure flag), binds the field
// of every cell it lays out to the cell's row, and reads the values by row when it checks and
// sends the form. A bound field's edits come back into its row as they are typed.
//
// The screen owns its FormRows by value. bind() takes over the field's EditingChanged actions
// (a reused field is rebound to its new row) and holds the values weakly, so a field that
// outlives its screen writes nowhere.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/TextField.h"

namespace core {

class FormRows {
public:
    FormRows();

    // Declares `row` (again: keeps its text, takes the new secure flag).
    void addRow(int row, bool secure = false);
    bool hasRow(int row) const;
    // The declared rows in ascending order.
    std::vector<int> rows() const;

    // The row's text; "" for a row never typed into or not declared.
    const std::string& text(int row) const;
    void setText(int row, const std::string& text);
    bool isSecure(int row) const;

    // Gives a laid-out cell's field its row: tag = row, the row's text and secure flag, and an
    // EditingChanged action (replacing the field's earlier ones) that keeps the row's text.
    void bind(kit::TextField& field, int row);

    // The first declared row whose text is empty, or nullopt when every row is filled.
    std::optional<int> firstEmptyRow() const;
    // Empties every row's text, keeping the rows.
    void clearTexts();
    // Forgets every row.
    void clear();

private:
    struct Row {
        std::string text;
        bool secure = false;
    };
    std::shared_ptr<std::map<int, Row>> rows_;
};

}  // namespace core
