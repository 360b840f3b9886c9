// --build JSON FILE: writes the file that a listing's JSON document
// describes. The document's "bytes" give the file as it was; each value
// object (a setting, a binding, a button) then gives its own bytes, its
// "hex" or else the document's bytes at its place: they are written when
// they still show the object's readable values, and otherwise each value
// is written from its text through the codec of --set.
//
// The JSON is read with the header-only nlohmann JSON library, compiled into
// this one file: nothing is linked at run time, the tool grows by about
// 160 KiB, and the listings, which never reach this code, start and run as
// fast as before (measured: docs/json.md). A reader written by hand would
// be one more parser to trust; this one is the tests' own.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "binding/binding_cell.h"
#include "edit/change_report.h"
#include "edit/edit_field.h"
#include "edit/edit_files.h"
#include "edit/edit_runs.h"
#include "edit/edit_transaction.h"
#include "keys/key_table_file.h"
#include "kinds/file_kinds.h"
#include "kinds/value_address_names.h"
#include "platform/platform.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kNothingWritten = "nothing was written\n";

// The limits keep what a document can cost bounded: each small value of
// the parsed tree costs tens of bytes, so that 16 MiB of them may take
// some 500 MiB.
constexpr std::int64_t kDocumentLimit = kBuildDocumentLimit;
constexpr std::size_t kDepthLimit = kBuildDepthLimit;

// Takes a tree apart leaves first, so that each value goes once it holds
// nothing: the library's own teardown first moves a list's values aside
// into new memory as large as the list, which a run out of memory lacks
// (a second failure while unwinding the first would end the process). The
// recursion goes no deeper than a document may nest.
void TearDown(Json& value) {
    if (value.is_array()) {
        auto& elements = value.get_ref<Json::array_t&>();
        for (Json& element : elements) TearDown(element);
        elements.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<Json::object_t&>();
        for (auto& member : members) TearDown(member.second);
        members.clear();
    }
}

// A document's tree, taken apart by TearDown however the run leaves it.
struct DocumentTree {
    Json root;
    DocumentTree() = default;
    DocumentTree(const DocumentTree&) = delete;
    DocumentTree& operator=(const DocumentTree&) = delete;
    ~DocumentTree() { TearDown(root); }
};

// Builds the document's tree from the parser's events, as the library's
// own parse does, and stops the parse at a member given twice in one
// object (JSON readers differ on which one counts: so the tool takes
// neither) and at a 65th level of objects and arrays; and at a document
// that is no object, before its values are read.
class DocumentReader {
public:
    explicit DocumentReader(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(std::move(value)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        Json& object = *open_.back();
        if (object.contains(name)) {
            twice_ = name;
            twiceAt_ = OpenPath();
            return false;
        }
        member_ = &object[std::move(name)];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

    bool TooDeep() const { return tooDeep_; }
    // The name of the member given twice, "" if none, and the place of its
    // object as jq names it ("" for the top object).
    const std::string& Twice() const { return twice_; }
    const std::string& TwiceAt() const { return twiceAt_; }

private:
    // Places `value` in the object or array open last; false for a document
    // that is no object.
    bool Put(Json value, Json** placed = nullptr) {
        Json* at = member_;
        if (open_.empty()) {
            if (!value.is_object()) return false;
            at = &root_;
        } else if (open_.back()->is_array()) {
            auto& elements = open_.back()->get_ref<Json::array_t&>();
            at = &elements.emplace_back();
        }
        *at = std::move(value);
        if (placed) *placed = at;
        return true;
    }
    // An element of an array or a member of an object is added only once
    // those opened after it are closed, so the pointers stay valid.
    bool Open(Json container) {
        if (open_.size() == kDepthLimit) {
            tooDeep_ = true;
            return false;
        }
        Json* placed = nullptr;
        if (!Put(std::move(container), &placed)) return false;
        open_.push_back(placed);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    // Where the object open last lies, as jq names it: ".settings[12]".
    std::string OpenPath() const {
        std::string path;
        for (std::size_t level = 1; level < open_.size(); ++level) {
            const Json& holder = *open_[level - 1];
            if (holder.is_array()) {
                path += '[';
                path += std::to_string(holder.size() - 1);
                path += ']';
                continue;
            }
            for (auto member = holder.begin(); member != holder.end(); ++member) {
                if (&*member != open_[level]) continue;
                path += '.';
                path += MemberName(member.key());
            }
        }
        return path;
    }
    // A member's name as jq writes it in a path: bare when it can be.
    static std::string MemberName(const std::string& name) {
        bool bare = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
        for (char c : name) {
            bare = bare && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
        }
        return bare ? name : Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    Json& root_;
    std::vector<Json*> open_;   // the objects and arrays open, outermost first
    Json* member_ = nullptr;    // the member whose name was read last
    bool tooDeep_ = false;
    std::string twice_;
    std::string twiceAt_;
};

// One readable value of the document: where it lives and its text, UTF-8.
struct DocumentValue {
    ValueAddress path;
    std::string text;
};

// One value object of the document: a setting or a binding with its one
// readable value, or a button with its loc or x, y and width; and the bytes
// its "hex" gives, if it has one.
struct DocumentObject {
    std::vector<DocumentValue> values;
    bool hasHex = false;
    std::vector<std::uint8_t> hex;
};

// Appends the UTF-8 of `point`.
void PutUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The document as UTF-8: UTF-8 with or without its byte order mark, or
// UTF-16 of either order after its mark (what some shells write with ">").
// False for UTF-16 that breaks off or pairs its surrogates wrongly.
bool DocumentText(const std::vector<std::uint8_t>& bytes, std::string& text) {
    std::size_t size = bytes.size();
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text.assign(bytes.begin() + 3, bytes.end());
        return true;
    }
    bool little = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    bool big = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!little && !big) {
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    if (size % 2 != 0) return false;
    auto unit = [&](std::size_t at) {
        return static_cast<std::uint32_t>(little ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1]);
    };
    for (std::size_t at = 2; at < size; at += 2) {
        std::uint32_t point = unit(at);
        if (point >= 0xDC00 && point < 0xE000) return false;
        if (point >= 0xD800 && point < 0xDC00) {
            if (at + 2 >= size) return false;
            std::uint32_t low = unit(at + 2);
            if (low < 0xDC00 || low >= 0xE000) return false;
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        PutUtf8(text, point);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value object as a refusal names it: a setting or binding by its path,
// a button by its number.
std::string ObjectName(FileKind kind, const ValueAddress& path) {
    std::string name = AddressName(kind, path);
    if (path.target != AddressTarget::ButtonX) return name;
    return "button " + name.substr(0, name.find(':'));
}

// The file's length once it holds the bytes at `where`: past its end a
// byte is zero unless written, so the file grows only as far as its last
// byte that is not.
std::size_t LengthHolding(const std::vector<std::uint8_t>& bytes, const ValueBytes& where, std::size_t length) {
    for (int run = 0; run < where.count; ++run) {
        for (std::int64_t i = 0; i < where.runs[run].size; ++i) {
            auto offset = static_cast<std::size_t>(where.runs[run].offset + i);
            if (offset >= length && bytes[offset] != 0) length = offset + 1;
        }
    }
    return length;
}

// The texts a document's member holds, or why the document lacks them.
const Json* Member(const Json& object, const char* name, bool (Json::*is)() const noexcept) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(name);
    if (found == object.end() || !((*found).*is)()) return nullptr;
    return &*found;
}

// A binding of the document as --set takes it: "TYPE I R FUNCTION".
bool BindingText(const Json& binding, std::string& text) {
    const Json* type = Member(binding, "type", &Json::is_string);
    const Json* i = Member(binding, "i", &Json::is_number_integer);
    const Json* r = Member(binding, "r", &Json::is_number_integer);
    const Json* function = Member(binding, "function", &Json::is_string);
    if (!type || !i || !r || !function) return false;
    text = type->get<std::string>() + " " + std::to_string(i->get<std::int64_t>()) + " " +
           std::to_string(r->get<std::int64_t>());
    if (!function->get_ref<const std::string&>().empty()) text += " " + function->get<std::string>();
    return true;
}

// The bytes of an object's "hex", if it has one. False for a member that
// is no string of hexadecimal digits, two for each byte.
bool ReadHex(const Json& object, DocumentObject& out) {
    if (!object.is_object()) return true;
    auto found = object.find("hex");
    if (found == object.end()) return true;
    if (!found->is_string()) return false;
    const std::string& digits = found->get_ref<const std::string&>();
    if (digits.size() % 2 != 0) return false;
    out.hasHex = true;
    out.hex.reserve(digits.size() / 2);
    for (std::size_t at = 0; at < digits.size(); at += 2) {
        int high = HexDigit(digits[at]);
        int low = HexDigit(digits[at + 1]);
        if (high < 0 || low < 0) return false;
        out.hex.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

// Why a document's value objects cannot be read, when not for a member
// missing or of the wrong kind: a "hex" that is no hexadecimal bytes
// (`badHex`, the object's name), or a value named wrongly (`misnamed`, the
// whole sentence).
struct ObjectsRefusal {
    std::string badHex;
    std::string misnamed;
};

// Adds `object` with its hex; false, with the object's name in `badHex`,
// for a hex that is no hexadecimal bytes.
bool AddObject(const Json& holder, DocumentObject object, FileKind kind, std::vector<DocumentObject>& out,
               ObjectsRefusal& refusal) {
    if (!ReadHex(holder, object)) {
        refusal.badHex = ObjectName(kind, object.values.front().path);
        return false;
    }
    out.push_back(std::move(object));
    return true;
}

// The number a key or button object names, if it is one such a file can
// have (a key 0 to 118, a button 0 to 999999, as paths name them); -1
// with the refusal said otherwise.
int ObjectNumber(const Json& holder, FileKind kind, ObjectsRefusal& refusal) {
    const Json* number = Member(holder, "number", &Json::is_number_integer);
    if (!number) return -1;
    const bool key = kind == FileKind::KeyTable;
    const std::int64_t highest = key ? kKeyCount - 1 : 999999;
    // An unsigned number past the signed range reads as negative here.
    const auto value = number->get<std::int64_t>();
    if (value < 0 || value > highest) {
        refusal.misnamed = std::string(key ? "a key table has no key " : "a file has no button ") + number->dump();
        return -1;
    }
    return static_cast<int>(value);
}

// The bindings of one key or button, each named by its shift state.
bool AddBindings(const Json& holder, AddressTarget target, int number, FileKind kind, std::vector<DocumentObject>& out,
                 ObjectsRefusal& refusal) {
    const Json* bindings = Member(holder, "bindings", &Json::is_array);
    if (!bindings) return false;
    for (const Json& binding : *bindings) {
        DocumentObject object;
        object.values.resize(1);
        const Json* shiftName = Member(binding, "shift", &Json::is_string);
        if (!shiftName || !BindingText(binding, object.values[0].text)) return false;
        ValueAddress& path = object.values[0].path;
        path.target = target;
        path.number = number;
        path.shift = -1;
        for (int shift = 0; shift < kShiftStates; ++shift) {
            if (shiftName->get_ref<const std::string&>() == ShiftNames[shift]) path.shift = shift;
        }
        if (path.shift < 0) {
            refusal.misnamed = "a binding's shift is Normal, Shift, Ctrl or Alt, not " + shiftName->dump();
            return false;
        }
        if (!AddObject(binding, std::move(object), kind, out, refusal)) return false;
    }
    return true;
}

// The value objects of the document in its order, as ReadObjects reads
// them, before it looks for a place named twice.
bool ReadValueObjects(const Json& document, FileKind kind, std::vector<DocumentObject>& objects,
                      ObjectsRefusal& refusal) {
    if (kind == FileKind::Session) {
        const Json* settings = Member(document, "settings", &Json::is_array);
        if (!settings) return false;
        for (const Json& entry : *settings) {
            const Json* label = Member(entry, "label", &Json::is_string);
            const Json* text = Member(entry, "text", &Json::is_string);
            if (!label || !text) return false;
            DocumentObject object;
            object.values.resize(1);
            if (!ParseAddress(kind, label->get_ref<const std::string&>().c_str(), object.values[0].path).empty()) {
                refusal.misnamed = "no session setting has the label " + label->dump();
                return false;
            }
            object.values[0].text = text->get<std::string>();
            if (!AddObject(entry, std::move(object), kind, objects, refusal)) return false;
        }
        return true;
    }
    if (kind == FileKind::KeyTable) {
        const Json* keys = Member(document, "keys", &Json::is_array);
        if (!keys) return false;
        for (const Json& key : *keys) {
            int number = ObjectNumber(key, kind, refusal);
            if (number < 0 || !AddBindings(key, AddressTarget::KeyBinding, number, kind, objects, refusal)) return false;
        }
        return true;
    }
    const Json* buttons = Member(document, "buttons", &Json::is_array);
    if (!buttons) return false;
    for (const Json& button : *buttons) {
        const Json* x = Member(button, kind == FileKind::Toolbar ? "loc" : "x", &Json::is_number_integer);
        const Json* width = Member(button, "width", &Json::is_number_integer);
        if (!x || !width) return false;
        int number = ObjectNumber(button, kind, refusal);
        if (number < 0) return false;
        DocumentObject object;
        ValueAddress path;
        path.number = number;
        path.target = AddressTarget::ButtonX;
        object.values.push_back({path, std::to_string(x->get<std::int64_t>())});
        if (kind == FileKind::Keypad) {
            const Json* y = Member(button, "y", &Json::is_number_integer);
            if (!y) return false;
            path.target = AddressTarget::ButtonY;
            object.values.push_back({path, std::to_string(y->get<std::int64_t>())});
        }
        path.target = AddressTarget::ButtonWidth;
        object.values.push_back({path, std::to_string(width->get<std::int64_t>())});
        if (!AddObject(button, std::move(object), kind, objects, refusal)) return false;
        if (!AddBindings(button, AddressTarget::ButtonBinding, path.number, kind, objects, refusal)) return false;
    }
    return true;
}

// Every value object of the document, its texts UTF-8. A setting is found
// by its label, a binding by its key's or button's number and its shift
// state, a button by its number: objects may be left out, or stand in any
// order, as an edit with jq may leave them. False, with the refusal said,
// when the document lacks its values' list or a value's members, when a
// "hex" is no hexadecimal bytes, or when a value names no place of such a
// file or the same place as another.
bool ReadObjects(const Json& document, FileKind kind, std::vector<DocumentObject>& objects,
                 ObjectsRefusal& refusal) {
    if (!ReadValueObjects(document, kind, objects, refusal)) return false;
    std::set<std::tuple<AddressTarget, int, int>> seen;
    for (const DocumentObject& object : objects) {
        const ValueAddress& path = object.values.front().path;
        if (!seen.emplace(path.target, path.number, path.shift).second) {
            refusal.misnamed = AddressName(kind, path) + " is given twice";
            return false;
        }
    }
    return true;
}

// Writes `bytes` as `target` through the transaction of --set: a file that
// exists is replaced (its old bytes, a tail past kImageSize included,
// kept as NAME.bak); a new one is prepared beside its place like any other
// and renamed into it.
int WriteTarget(const RunState& run, const char* target, const std::vector<std::uint8_t>& bytes) {
    KeepOptions keep = KeepOptionsOf(run.options);
    keep.numbered = false;
    keep.inPlace = false;
    Transaction transaction(keep);
    std::string changed = ChangedPath(target);
    if (int status = HoldForRun(run, transaction, {changed}, kNothingWritten, true); status != kStatusOk) return status;
    PlannedFile plan;
    plan.shown = target;
    plan.target = changed;
    FileState state;
    EditedFile old;  // the bytes FILE has now, if any
    plan.created = !FileStateOf(changed.c_str(), state);
    if (!plan.created) {
        if (!ReadFileWithState(changed.c_str(), true, old.before, state, static_cast<std::size_t>(kImageSize))) {
            int code = LastErrorCode();
            return RefuseRun(run, "rareduzuver: %s cannot be read\nrc=%d msg=%s%s", target, code,
                             SystemErrorText(code), kNothingWritten);
        }
        old.length = old.before.size();
        old.tailLength = state.size - static_cast<std::int64_t>(old.length);
        old.hash = BytesHash(old.before.data(), old.length);
        if (keep.backup) plan.backup = changed + ".bak";
        plan.state = state;
        plan.hash = old.hash;
    }
    FileBytes newBytes;
    newBytes.block = bytes.data();
    newBytes.blockSize = bytes.size();
    if (std::string refusal = transaction.Stage(plan, BytesOf(old, old.before, old.length, changed), newBytes);
        !refusal.empty()) {
        return RefuseChange(run, refusal, kNothingWritten);
    }
    if (int status = CommitForRun(run, transaction); status != kStatusOk) return status;
    for (const PlannedFile& file : transaction.Files()) std::fputs(file.backupTrouble.c_str(), run.out);
    return kStatusOk;
}

// A document longer than kDocumentLimit, refused before it is read.
int RefuseTooLong(const RunState& run, const char* source, std::uint64_t size) {
    return RefuseRun(run,
                     "rareduzuver: %s: a document of %llu bytes is longer than the 16 MiB (%lld bytes) "
                     "--build reads\n%s",
                     source, static_cast<unsigned long long>(size), static_cast<long long>(kDocumentLimit),
                     kNothingWritten);
}

}  // namespace

int BuildFile(const RunState& run, const char* source, const std::vector<std::uint8_t>& raw, BuiltFile& built) {
    if (static_cast<std::int64_t>(raw.size()) > kDocumentLimit) return RefuseTooLong(run, source, raw.size());
    std::string text;
    if (!DocumentText(raw, text)) {
        return RefuseRun(run, "rareduzuver: %s: its UTF-16 breaks off or pairs surrogates wrongly\n%s", source,
                         kNothingWritten);
    }
    DocumentTree tree;
    const Json& document = tree.root;
    DocumentReader reader(tree.root);
    if (!Json::sax_parse(text, &reader)) {
        if (reader.TooDeep()) {
            return RefuseRun(run,
                             "rareduzuver: %s: its objects and arrays nest deeper than the %d levels "
                             "--build reads\n%s",
                             source, static_cast<int>(kDepthLimit), kNothingWritten);
        }
        if (!reader.Twice().empty()) {
            std::string name = Json(reader.Twice()).dump(-1, ' ', false, Json::error_handler_t::replace);
            if (reader.TwiceAt().empty()) {
                return RefuseRun(run, "rareduzuver: %s: its top object has the member %s twice\n%s", source,
                                 name.c_str(), kNothingWritten);
            }
            return RefuseRun(run, "rareduzuver: %s: the object at %s has the member %s twice\n%s", source,
                             reader.TwiceAt().c_str(), name.c_str(), kNothingWritten);
        }
        return RefuseRun(run, "rareduzuver: %s is no JSON document\n%s", source, kNothingWritten);
    }
    const Json* schema = Member(document, "schema", &Json::is_number_integer);
    if (!schema || schema->get<std::int64_t>() != 1) {
        return RefuseRun(run, "rareduzuver: %s: its schema is not known (--build reads schema 1)\n%s", source,
                         kNothingWritten);
    }
    if (document.contains("files") || document.contains("differences")) {
        return RefuseRun(run, "rareduzuver: %s is a comparison; --build needs the JSON of a listing\n%s", source,
                         kNothingWritten);
    }
    const Json* kindText = Member(document, "kind", &Json::is_string);
    const FileKindRow* kindName = nullptr;
    for (const FileKindRow& names : kFileKinds) {
        if (kindText && kindText->get_ref<const std::string&>() == names.jsonKind) kindName = &names;
    }
    if (!kindName) {
        return RefuseRun(run, "rareduzuver: %s is no listing of a profile, key table, toolbar or keypad\n%s", source,
                         kNothingWritten);
    }
    const Json* bytesMember = Member(document, "bytes", &Json::is_object);
    const Json* length = bytesMember ? Member(*bytesMember, "length", &Json::is_number_integer) : nullptr;
    const Json* truncated = bytesMember ? Member(*bytesMember, "truncated", &Json::is_boolean) : nullptr;
    const Json* hex = bytesMember ? Member(*bytesMember, "hex", &Json::is_string) : nullptr;
    if (!length || !truncated || !hex || length->get<std::int64_t>() < 0) {
        return RefuseRun(run, "rareduzuver: %s is incomplete: it lacks the file's \"bytes\"\n%s", source,
                         kNothingWritten);
    }
    if (truncated->get<bool>() || length->get<std::int64_t>() > kImageSize) {
        return RefuseRun(run,
                         "rareduzuver: %s describes a file longer than the 100000 bytes the tool reads; its rest is "
                         "not in the JSON\n%s",
                         source, kNothingWritten);
    }
    const auto fileLength = static_cast<std::size_t>(length->get<std::int64_t>());
    const std::string& digits = hex->get_ref<const std::string&>();
    if (digits.size() != fileLength * 2) {
        return RefuseRun(run, "rareduzuver: %s is incomplete: \"hex\" does not hold \"length\" bytes\n%s", source,
                         kNothingWritten);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kImageSize), 0);
    for (std::size_t at = 0; at < fileLength; ++at) {
        int high = HexDigit(digits[2 * at]);
        int low = HexDigit(digits[2 * at + 1]);
        if (high < 0 || low < 0) {
            return RefuseRun(run, "rareduzuver: %s: \"hex\" holds a character that is no hexadecimal digit\n%s",
                             source, kNothingWritten);
        }
        bytes[at] = static_cast<std::uint8_t>(high << 4 | low);
    }

    FileKind kind = kindName->kind;
    std::vector<DocumentObject> objects;
    ObjectsRefusal refusal;
    if (!ReadObjects(document, kind, objects, refusal)) {
        if (!refusal.badHex.empty()) {
            return RefuseRun(run, "rareduzuver: %s: %s: its \"hex\" is no hexadecimal bytes, two digits each\n%s",
                             source, refusal.badHex.c_str(), kNothingWritten);
        }
        if (!refusal.misnamed.empty()) {
            return RefuseRun(run, "rareduzuver: %s: %s\n%s", source, refusal.misnamed.c_str(), kNothingWritten);
        }
        return RefuseRun(run, "rareduzuver: %s is incomplete: a value lacks a member the listing writes\n%s", source,
                         kNothingWritten);
    }
    FunctionList functions;
    if (int status = LoadFunctionsFor(run, kind, functions); status != kStatusOk) return status;
    EditContext context;
    context.kind = kind;
    context.functions = &functions;
    if (kind == FileKind::KeyTable) {
        // The bindings' places depend on the version the bytes name.
        context.keyCount = KeyCountOf(FileImage{bytes.data()});
        if (context.keyCount == 0) {
            return RefuseRun(run, "rareduzuver: %s: its bytes are no key table of a known version\n%s", source,
                             kNothingWritten);
        }
    }

    // Each object's hex is written (the document's bytes already stand at
    // its place); then each value those bytes do not show is written from
    // its text.
    std::size_t newLength = fileLength;
    std::vector<std::string> fromText;
    std::vector<std::string> notKept;
    for (const DocumentObject& object : objects) {
        const std::size_t count = object.values.size();
        std::vector<std::string> texts(count);
        bool located = true;
        for (std::size_t which = 0; which < count; ++which) {
            const DocumentValue& value = object.values[which];
            std::string shown;
            if (!ShowField(context, FileImage{bytes.data()}, value.path, shown).empty()) {
                notKept.push_back(AddressName(kind, value.path));
                located = false;
                continue;
            }
            // A text of the document in the files' encoding, a byte per character.
            if (!FileTextOfUtf8(value.text, texts[which])) {
                return RefuseRun(run,
                                 "rareduzuver: %s: %s: the text has a character no byte of the file stands for\n%s",
                                 source, AddressName(kind, value.path).c_str(), kNothingWritten);
            }
        }
        // The values of one object have their place or lack it together.
        if (!located) continue;
        if (object.hasHex) {
            const ValueAddress& path = object.values.front().path;
            ValueBytes where;
            if (std::string refused = LocateValueBytes(context, FileImage{bytes.data()}, path, where);
                !refused.empty()) {
                return RefuseRun(run, "rareduzuver: %s: %s: %s\n%s", source, ObjectName(kind, path).c_str(),
                                 refused.c_str(), kNothingWritten);
            }
            if (static_cast<std::int64_t>(object.hex.size()) != where.Size()) {
                return RefuseRun(run, "rareduzuver: %s: %s: its \"hex\" does not hold the %lld bytes of its field\n%s",
                                 source, ObjectName(kind, path).c_str(), static_cast<long long>(where.Size()),
                                 kNothingWritten);
            }
            if (PutValueBytes(context, bytes, path, where, object.hex.data())) {
                newLength = LengthHolding(bytes, where, newLength);
            }
        }
        for (std::size_t which = 0; which < count; ++which) {
            const ValueAddress& path = object.values[which].path;
            std::string shown;
            std::string refused = ShowField(context, FileImage{bytes.data()}, path, shown);
            if (refused.empty() && shown == texts[which]) continue;
            std::string name = AddressName(kind, path);
            FieldSpans spans;
            if (refused.empty()) refused = SetField(context, bytes, path, texts[which], spans);
            if (!refused.empty()) {
                return RefuseRun(run, "rareduzuver: %s: %s: %s\n%s", source, name.c_str(), refused.c_str(),
                                 kNothingWritten);
            }
            for (int span = 0; span < spans.count; ++span) {
                auto end = static_cast<std::size_t>(spans.offset[span] + spans.size[span]);
                if (end > newLength) newLength = end;
            }
            fromText.push_back(name);
        }
    }
    bytes.resize(newLength);
    built.bytes = std::move(bytes);
    built.fromText = std::move(fromText);
    built.notKept = std::move(notKept);
    return kStatusOk;
}

int RunBuild(const RunState& run, const char* source, const char* target) {
    // A document too long is refused by its size, unread; one that grew
    // meanwhile is read no further than shows it.
    FileState state;
    if (FileStateOf(source, state) && state.size > kDocumentLimit) {
        return RefuseTooLong(run, source, static_cast<std::uint64_t>(state.size));
    }
    std::vector<std::uint8_t> raw;
    if (!ReadFileWithState(source, false, raw, state, static_cast<std::size_t>(kDocumentLimit) + 1)) {
        int code = LastErrorCode();
        return RefuseRun(run, "rareduzuver: %s cannot be read\nrc=%d msg=%s%s", source, code, SystemErrorText(code),
                         kNothingWritten);
    }
    if (state.size > kDocumentLimit) return RefuseTooLong(run, source, static_cast<std::uint64_t>(state.size));
    BuiltFile built;
    if (int status = BuildFile(run, source, raw, built); status != kStatusOk) return status;
    if (int status = WriteTarget(run, target, built.bytes); status != kStatusOk) return status;
    std::fprintf(run.out, "Wrote %s (%zu bytes)\n", target, built.bytes.size());
    for (const std::string& name : built.fromText) std::fprintf(run.out, "taken from text: %s\n", name.c_str());
    for (const std::string& name : built.notKept) std::fprintf(run.out, "not kept: %s\n", name.c_str());
    return kStatusOk;
}
