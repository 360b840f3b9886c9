// The JSON document of the check: the function list in use (when one was
// loaded), each file with its findings or its error, and the run's status.
#include "check/check_output.h"
#include "kinds/value_address_names.h"
#include "output/json_writer.h"
#include "run/report_json.h"

namespace {

// The findings of key.lst belong to the file as a whole.
void WritePlace(JsonWriter& json, const FileReport& report, const Finding& finding) {
    if (finding.place.target == AddressTarget::File) return;
    WriteAddressJson(json, report.kind->kind, finding.place);
}

void WriteFileReport(JsonWriter& json, const FileReport& report) {
    json.BeginObject();
    json.Key("file");
    json.Name(report.name.c_str());
    json.Key("kind");
    json.Text(report.kind ? report.kind->jsonKind : "function list");
    if (!report.error.empty()) {
        json.Key("error");
        json.Name(report.error.c_str());
        json.EndObject();
        return;
    }
    json.Key("length");
    if (report.length >= 0) {
        json.Number(report.length);
    } else {
        json.Null();
    }
    json.Key("findings");
    json.BeginArray();
    for (const Finding& finding : report.findings) {
        json.BeginObject();
        json.Key("check");
        json.Text(CheckId(finding.check));
        json.Key("offset");
        json.Number(finding.offset);
        WritePlace(json, report, finding);
        json.Key("message");
        std::string message = FindingMessage(finding, report.kind);
        json.Text(message.data(), message.size());
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

void WriteCheckJson(const RunState& run, const FunctionList* list, const std::vector<FileReport>& reports, int status) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteSchema(json, run);
    json.Key("kind");
    json.Text("check");
    if (list) WriteFunctionListJson(json, *list);
    json.Key("files");
    json.BeginArray();
    for (const FileReport& report : reports) WriteFileReport(json, report);
    json.EndArray();
    json.Key("status");
    json.Number(status);
    json.EndObject();
    json.Finish();
}
