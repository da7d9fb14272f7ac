/*
 * Turns script text into a list of commands without touching the application. Each line is
 * trimmed, blank and comment lines are dropped, a leading `now` is peeled off, and the next word
 * picks the branch that checks the argument and fills the fields of that kind. The helpers ahead
 * of the parser decide what counts as an integer, a number or a shot's name. The first bad line
 * ends the parse, so the caller gets either the whole script or a message, not a part of the
 * commands.
 */
#include "kit/render/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace kit {

namespace {

// The '\r' is cut too, so a script with Windows line ends reads the same. A text of blanks alone
// gives an empty string.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The argument text: quotes, when both ends carry one, keep the blanks inside.
std::string argumentOf(const std::string& rest) {
    // Blanks outside the quotes go, those inside stay: `type " a "` types three characters. A lone
    // quote is shorter than two characters and stays as text.
    std::string t = trimmed(rest);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        return t.substr(1, t.size() - 2);
    return t;
}

// True only when the whole text is an integer that fits an int: `12a`, `+3` and an empty text
// fail. `-3` passes, so callers that need a lower bound check it themselves. `out` may have
// changed even on failure.
bool parseInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// A number of seconds or points: decimal, not negative, below a day.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty())
        return false;
    std::istringstream in(s);
    // The classic locale keeps '.' as the decimal point whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> out;
    // `in` is tested before peek, because peek sets the fail bit itself once the number has run to
    // the end of the text. The peek refuses leftovers: `1.5s` stops at the 's'.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out) && out >= 0 &&
           out <= 24 * 3600;
}

// A shot's name becomes a file name in the output folder: nothing that could lead elsewhere.
bool validShotName(const std::string& name) {
    // A '/' fails the character test below, and refusing a leading '.' rules out `..`.
    if (name.empty() || name.size() > 100 || name.front() == '.')
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> Script::parse(const std::string& text,
                                                        std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number is the line's place in
        // the file.
        ++lineNo;
        std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        // Fills `error` and yields nullopt, so a branch can refuse the line in one return.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return std::nullopt;
        };
        size_t space = line.find_first_of(" \t");
        // For a line of one word `space` is npos: the word is then the whole line and the rest is
        // empty.
        std::string word = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        ScriptCommand c;
        c.line = lineNo;
        c.source = line;
        if (word == "now") {
            // Only one blank was cut after `now`; without this trim, `now   tap OK` would give an
            // empty command word.
            rest = trimmed(rest);
            if (rest.empty())
                return fail("now needs a command");
            c.now = true;
            space = rest.find_first_of(" \t");
            word = rest.substr(0, space);
            rest = space == std::string::npos ? "" : rest.substr(space + 1);
            if (word == "now")
                return fail("now takes one command");
        }
        std::string arg = argumentOf(rest);
        if (word == "tap") {
            if (arg.empty())
                return fail("tap needs a text or #tag");
            size_t comma = arg.find(',');
            // `#12` is a tag, while `#12a` or a lone `#` is tapped as text. `@10,20.5` gives x 10
            // and y 20.5; an '@' without a comma is plain text again, but with one it must hold
            // two numbers.
            if (arg.size() > 1 && arg.front() == '#' && parseInt(arg.substr(1), c.tag)) {
                c.kind = ScriptCommand::Kind::TapTag;
            } else if (arg.front() == '@' && comma != std::string::npos) {
                if (!parseNumber(trimmed(arg.substr(1, comma - 1)), c.x) ||
                    !parseNumber(trimmed(arg.substr(comma + 1)), c.y))
                    return fail("tap @X,Y needs two numbers of points");
                c.kind = ScriptCommand::Kind::TapPoint;
            } else {
                c.kind = ScriptCommand::Kind::Tap;
                c.text = arg;
            }
        } else if (word == "type") {
            if (arg.empty())
                return fail("type needs a text");
            c.kind = ScriptCommand::Kind::Type;
            c.text = arg;
        } else if (word == "return" || word == "pullup" || word == "background" ||
                   word == "foreground") {
            if (!arg.empty())
                return fail(word + " takes nothing");
            c.kind = word == "return"       ? ScriptCommand::Kind::Return
                     : word == "pullup"     ? ScriptCommand::Kind::PullUp
                     : word == "background" ? ScriptCommand::Kind::Background
                                            : ScriptCommand::Kind::Foreground;
        } else if (word == "select") {
            // A missing number leaves its string empty, which parseInt refuses; a third word lands
            // in `extra`.
            std::istringstream parts(arg);
            std::string s, r, extra;
            parts >> s >> r >> extra;
            if (!parseInt(s, c.section) || !parseInt(r, c.row) || !extra.empty() || c.section < 0 ||
                c.row < 0)
                return fail("select needs a section and a row");
            c.kind = ScriptCommand::Kind::Select;
        } else if (word == "swipe") {
            if (arg != "left" && arg != "right" && arg != "up" && arg != "down")
                return fail("swipe goes left, right, up or down");
            c.kind = ScriptCommand::Kind::Swipe;
            // The runner turns this word into a direction later and relies on its being one of the
            // four.
            c.text = arg;
        } else if (word == "scroll") {
            std::istringstream parts(arg);
            std::string direction, distance, extra;
            parts >> direction >> distance >> extra;
            if (direction != "left" && direction != "right" && direction != "up" &&
                direction != "down")
                return fail("scroll goes down, up, left or right");
            // A distance of 0 marks one left out, so a written 0 is refused: `scroll down` keeps
            // 0, `scroll down 120` gives 120.
            if (!extra.empty() || (!distance.empty() && (!parseNumber(distance, c.distance) ||
                                                         c.distance <= 0 || c.distance > 100000)))
                return fail("scroll takes a direction and a number of points");
            c.kind = ScriptCommand::Kind::Scroll;
            c.text = direction;
        } else if (word == "notification") {
            if (!parseInt(arg, c.tag) || c.tag < 1)
                return fail("notification needs a number from 1");
            c.kind = ScriptCommand::Kind::Notification;
        } else if (word == "wait") {
            if (!parseNumber(arg, c.seconds))
                return fail("wait needs a number of seconds");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (word == "shot") {
            if (!validShotName(arg))
                return fail("a shot's name is letters, digits, '-', '_' and '.'");
            c.kind = ScriptCommand::Kind::Shot;
            c.text = arg;
        } else {
            return fail("unknown command");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

}  // namespace kit
