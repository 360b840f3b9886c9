// A session profile's rows for the outputs of many files: each setting's
// shown text.
#include <memory>

#include "binding/row_value.h"
#include "session/session_kind.h"

namespace {

class SessionRows final : public RowDecoder {
public:
    // The function list and the int argument are ignored. The whole profile is decoded into
    // session_, and rows gets one Text row per setting in setting order.
    void Decode(const FunctionList&, FileImage image, int, std::vector<RowValue>& rows) override {
        DecodeSession(image, *session_);
        rows.resize(kSettingCount);
        for (int setting = 0; setting < kSettingCount; ++setting) {
            RowValue& row = rows[static_cast<std::size_t>(setting)];
            row.form = RowValue::Form::Text;
            row.text = {session_->values[setting].text.text, session_->values[setting].text.length};
        }
    }

private:
    // Allocated once for each decoder and reused by every Decode call on it.
    std::unique_ptr<DecodedSession> session_ = std::make_unique<DecodedSession>();
};

}  // namespace

// Each call builds a fresh decoder with its own session buffer.
std::unique_ptr<RowDecoder> SessionRowDecoder() { return std::make_unique<SessionRows>(); }
