#pragma once
// Reads designer records (plain data with a VisitFields) from JSON. Every problem is logged with the file,
// the JSON path and the reason, and leaves that member at its default, so bad data never stops the game.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/template/FieldVisitor.h"

// The visitor behind ConfigJson.
class ConfigJsonReader final : public platform::FieldVisitor {
public:
    ConfigJsonReader(const nlohmann::json& root, std::string_view file);
    bool RootIsObject();
    void ReportUnused();
    size_t Problems() const { return m_problems; }

    void VisitInt(std::string_view name, int& v) override;
    void VisitInt64(std::string_view name, int64_t& v) override;
    void VisitFloat(std::string_view name, float& v) override;
    void VisitDouble(std::string_view name, double& v) override;
    void VisitBool(std::string_view name, bool& v) override;
    void VisitString(std::string_view name, std::string& v) override;
    void VisitOptionalString(std::string_view name, std::optional<std::string>& v) override;
    void VisitVec2(std::string_view name, platform::Vec2& v) override;
    void VisitVec3(std::string_view name, platform::Vec3& v) override;
    void VisitColor(std::string_view name, platform::Color& v) override;
    void VisitLayerMask(std::string_view name, platform::LayerMask& v) override;
    void VisitEnum(std::string_view name, int& v, const platform::EnumInfo& info) override;
    void VisitRef(std::string_view name, platform::RefField field) override;
    void VisitAsset(std::string_view name, platform::AssetRef& v) override;
    void VisitJson(std::string_view name, nlohmann::json& v) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    size_t BeginArray(std::string_view name, size_t currentSize) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::string path;
        size_t element;
        std::vector<std::string> used;
    };
    const nlohmann::json* Look(std::string_view name);
    std::string Path(std::string_view name) const;
    void Problem(const std::string& path, const std::string& reason);
    void Wrong(std::string_view name, const char* expected);
    bool ReadFloats(const nlohmann::json& j, float* out, size_t min, size_t max) const;
    void Push(const nlohmann::json* node, std::string path);
    void Pop();

    std::string m_file;
    std::vector<Frame> m_stack;
    size_t m_problems = 0;
};

class ConfigJson {
public:
    // Reads `record` from the object `node`; returns the number of problems logged (0 for clean data).
    // Members the record does not know are reported as warnings (a misspelt name would otherwise be lost
    // without a trace).
    template <class T> static size_t Read(const nlohmann::json& node, T& record, std::string_view file) {
        ConfigJsonReader reader(node, file);
        if (!reader.RootIsObject())
            return reader.Problems();
        record.VisitFields(reader);
        reader.ReportUnused();
        return reader.Problems();
    }

    // Parses `text` and reads it; malformed JSON is one problem and leaves the record untouched.
    template <class T> static size_t ReadText(std::string_view text, T& record, std::string_view file) {
        nlohmann::json doc;
        if (!Parse(text, file, doc))
            return 1;
        return Read(doc, record, file);
    }

    // Reads a whole file; a missing file is one problem.
    template <class T> static size_t ReadFile(const std::string& path, T& record) {
        std::string text;
        if (!Load(path, text))
            return 1;
        return ReadText(text, record, path);
    }

    static bool Parse(std::string_view text, std::string_view file, nlohmann::json& out);
    static bool Load(const std::string& path, std::string& text);
};
