/*
 * Converts the recorded table between text and a map from scene class to image files, and uses
 * that map to keep images cached across scene changes. setTable() installs the map together with a
 * scene-enter handler on the director. prefetch() parks a hold in a shared map, and the handler
 * moves the parked holds onto the next scene that enters. Since setTable() empties that map, a
 * prefetch counts only once the table is in place.
 */
#include "game/app/SceneImages.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace sceneimages {

namespace {

Table& current() {
    static Table* t = new Table;  // never destroyed: no exit-order dependence
    return *t;
}

// Holds on files asked for ahead since the last scene entered, kept here
// until the next scene enters and then by it: a scene asking in its init is
// not running yet, and one asking while it runs asks for the next.
std::map<std::string, std::shared_ptr<const void>>& unclaimed() {
    static auto* m = new std::map<std::string, std::shared_ptr<const void>>;
    return *m;
}

bool sceneName(const std::string& s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A name in the asset folder itself: no folders, no control characters, no
// leading dot or blank.
bool fileName(const std::string& f) {
    if (f.empty() || f[0] == '.' || f[0] == ' ' || f.back() == ' ') return false;
    return std::none_of(f.begin(), f.end(), [](char c) {
        // Plain char may be signed, so without the cast bytes from 0x80 up, as in UTF-8 names,
        // could compare as negative and be taken for control characters.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

}  // namespace

std::string parse(const std::string& text, Table& out) {
    out.clear();
    if (text.size() > kMaxBytes) return "more than " + std::to_string(kMaxBytes) + " bytes";
    // Filled aside and moved out only after the last line, so an error halfway leaves `out` empty
    // instead of partly filled.
    Table t;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto bad = [&](const std::string& what) { return "line " + std::to_string(n) + ": " + what; };
        if (line.size() > kMaxLine) return bad("longer than " + std::to_string(kMaxLine) + " characters");
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first tab; a second one lands in the file part, where fileName() refuses
        // it as a control character.
        size_t tab = line.find('\t');
        if (tab == std::string::npos) return bad("expected <scene><TAB><file>");
        std::string scene = line.substr(0, tab), file = line.substr(tab + 1);
        if (!sceneName(scene)) return bad("bad scene name '" + scene + "'");
        if (!fileName(file)) return bad("bad file name '" + file + "'");
        auto& files = t[scene];
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    out = std::move(t);
    return "";
}

// The heading starts with '#', so parse() skips it. A scene without files writes no line and is
// absent when the text is read back.
std::string format(const Table& table) {
    std::string out = "# Image files each scene asks for while it is made (game --record-scene-images).\n";
    for (const auto& [scene, files] : table)
        for (const auto& f : files) out += scene + "\t" + f + "\n";
    return out;
}

void setTable(Table table) {
    current() = std::move(table);
    unclaimed().clear();
    if (current().empty()) {
        engine::Director::instance().setSceneEnterHandler(nullptr);
        return;
    }
    engine::Director::instance().setSceneEnterHandler([](engine::Scene& scene) {
        engine::Layer* layer = scene.mainLayer();
        auto it = layer ? current().find(layer->className()) : current().end();
        if (it != current().end()) scene.keepAlive("images", engine::ImageCache::instance().hold(it->second));
        // Runs even when the entering scene has no table entry, so parked holds pass on at the
        // next entry in any case.
        for (auto& [key, hold] : unclaimed()) scene.keepAlive(key, std::move(hold));
        unclaimed().clear();
    });
}

const Table& table() { return current(); }

void prefetch(const std::string& scene) {
    auto it = current().find(scene);
    if (it == current().end()) return;
    auto hold = engine::ImageCache::instance().hold(it->second, true);
    // The scene name in the key lets holds for several scenes wait side by side, while asking
    // twice for one scene replaces its earlier hold.
    const std::string key = "images ahead: " + scene;
    unclaimed()[key] = std::move(hold);
}

}  // namespace sceneimages
