// A cheap check that a page of --html is well-formed as the tool writes it:
// the doctype, then elements of the tool's own that open and close in
// order (meta alone ends itself), attribute values in double quotes, every
// & a reference the tool writes, no < or > standing in text, no control
// bytes but line ends, and UTF-8 throughout. A byte from a file that was
// not escaped shows up as one of these faults.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace html_check {

inline constexpr const char* kElements[] = {"html", "head", "meta", "title", "style", "body", "h1", "p", "q", "div",
                                            "b", "span", "del", "ins", "table", "thead", "tbody", "tr", "th", "td"};
inline constexpr const char* kAttributes[] = {"lang", "charset", "class", "style", "title", "data-key",
                                              "data-button"};
inline constexpr const char* kReferences[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&#39;", "&#8230;"};

template <std::size_t N>
bool Known(const char* const (&names)[N], std::string_view name) {
    for (const char* known : names) {
        if (name == known) return true;
    }
    return false;
}

class Checker {
public:
    explicit Checker(std::string_view page) : page_(page) {}

    // Empty when the page is well-formed, else what is wrong and where.
    std::string Fault() {
        constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
        if (page_.substr(0, kDoctype.size()) != kDoctype) return "no doctype";
        at_ = kDoctype.size();
        bool sawRoot = false;
        while (at_ < page_.size()) {
            std::size_t length = CharacterLength();
            if (length == 0) return Where("a control byte or broken UTF-8");
            if (length > 1) {
                at_ += length;
                continue;
            }
            char c = page_[at_];
            if (c == '<') {
                std::string fault = Tag(sawRoot);
                if (!fault.empty()) return fault;
            } else if (c == '&') {
                if (!Reference()) return Where("a bare &");
            } else if (c == '>') {
                return Where("a bare >");
            } else {
                ++at_;
            }
        }
        if (!open_.empty()) return "unclosed <" + open_.back() + ">";
        return sawRoot ? "" : "no html element";
    }

private:
    std::string Where(const std::string& what) const { return what + " at byte " + std::to_string(at_); }

    // The length of the character at the current byte: 1 for ASCII, 2 or 3
    // for the UTF-8 of a character; 0 for a control byte other than a line
    // end, or broken UTF-8.
    std::size_t CharacterLength() const {
        unsigned char c = static_cast<unsigned char>(page_[at_]);
        if (c == '\n' || c == '\r') return 1;
        if (c < 0x20 || c == 0x7F) return 0;
        if (c < 0x80) return 1;
        std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0 || at_ + length > page_.size()) return 0;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(page_[at_ + i]) & 0xC0) != 0x80) return 0;
        }
        return length;
    }

    bool Reference() {
        for (const char* reference : kReferences) {
            if (page_.compare(at_, std::strlen(reference), reference) == 0) {
                at_ += std::strlen(reference);
                return true;
            }
        }
        return false;
    }

    std::string_view Name() {
        std::size_t start = at_;
        while (at_ < page_.size() && (std::isalnum(static_cast<unsigned char>(page_[at_])) || page_[at_] == '-')) ++at_;
        return page_.substr(start, at_ - start);
    }

    std::string Tag(bool& sawRoot) {
        ++at_;
        bool closing = at_ < page_.size() && page_[at_] == '/';
        if (closing) ++at_;
        std::string name(Name());
        if (!Known(kElements, name)) return Where("an element the tool never writes <" + name + ">");
        if (closing) {
            if (open_.empty() || open_.back() != name) return Where("</" + name + "> closes nothing open");
            open_.pop_back();
            return at_ < page_.size() && page_[at_++] == '>' ? "" : Where("a broken end tag");
        }
        if (name == "html") {
            if (sawRoot || !open_.empty()) return Where("a second html element");
            sawRoot = true;
        }
        while (at_ < page_.size()) {
            char c = page_[at_];
            if (c == ' ') {
                ++at_;
            } else if (c == '>' || page_.compare(at_, 2, "/>") == 0) {
                bool ends = c == '/';
                at_ += ends ? 2 : 1;
                if (ends != (name == "meta")) return Where("<" + name + "> ended wrongly");
                if (!ends) open_.push_back(name);
                if (name == "style") return StyleText();
                return "";
            } else {
                std::string fault = Attribute();
                if (!fault.empty()) return fault;
            }
        }
        return Where("a tag the page ends in");
    }

    std::string Attribute() {
        std::string name(Name());
        if (!Known(kAttributes, name)) return Where("an attribute the tool never writes: " + name);
        if (page_.compare(at_, 2, "=\"") != 0) return Where("an attribute without its quotes");
        at_ += 2;
        while (at_ < page_.size() && page_[at_] != '"') {
            std::size_t length = CharacterLength();
            if (length == 0) return Where("a control byte or broken UTF-8 in an attribute");
            if (length > 1) {
                at_ += length;
                continue;
            }
            char c = page_[at_];
            if (c == '<' || c == '>') return Where("a bare < or > in an attribute");
            if (c == '&') {
                if (!Reference()) return Where("a bare & in an attribute");
            } else {
                ++at_;
            }
        }
        if (at_ >= page_.size()) return Where("an attribute the page ends in");
        ++at_;
        return "";
    }

    // The style sheet is the tool's own text: it runs to its end tag.
    std::string StyleText() {
        std::size_t end = page_.find("</style>", at_);
        if (end == std::string_view::npos) return Where("a style that never ends");
        at_ = end;
        return "";
    }

    std::string_view page_;
    std::size_t at_ = 0;
    std::vector<std::string> open_;
};

inline std::string PageFault(std::string_view page) { return Checker(page).Fault(); }

}  // namespace html_check
