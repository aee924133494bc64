#pragma once
// The fixture every game test builds on: a headless director stepped in exact
// 1/60 s frames, the placeholder asset pack, a recording audio engine, a fresh
// settings file, a recording host, a seeded random stream and captured log
// lines. Scene families add their own helpers on top.
#include <gtest/gtest.h>
#include <jansson.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Audio.h"
#include "engine/media/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"
#include "game/bridge/Bridge.h"
#include "game/bridge/Host.h"
#include "support/Harness.h"

namespace testing_support {

// Keeps every JSON text the game sends to the host.
class RecordingGameHost : public Host {
public:
    void receive(const std::string& json) override { messages.push_back(json); }
    void sendScreen(const std::string& screen) override { screens.push_back(screen); }
    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label) override {
        events.push_back(category + "/" + action + "/" + label);
    }
    std::vector<std::string> messages;
    std::vector<std::string> screens;
    std::vector<std::string> events;
};

class GameFixture : public ::testing::Test, public Harness {
public:
    static constexpr long kSeed = 12345;

    GameFixture() {
        engine::setAssetRoot(TEST_ASSET_DIR);
        auto audio = std::make_unique<engine::RecordingAudio>([] { return engine::Director::instance().time(); });
        audio_ = audio.get();
        engine::setAudio(std::move(audio));
        char dirTemplate[] = "/tmp/gamefixture-XXXXXX";
        const char* made = mkdtemp(dirTemplate);
        if (made) tmpDir_ = made;
        engine::Settings::instance().open((tmpDir_ / "settings.db").string());
        setHost(&host_);
        bridge::clearCallbacks();
        engine::seedRandom(kSeed);
    }

    ~GameFixture() override {
        director().reset();
        bridge::clearCallbacks();
        setHost(nullptr);
        engine::Settings::instance().close();
        std::error_code ec;
        if (!tmpDir_.empty()) std::filesystem::remove_all(tmpDir_, ec);
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
    }

    // Runs the scene as the first one, without a transition.
    void run(const engine::Ptr<engine::Scene>& scene) { director().runWithScene(scene); }

    // An empty running scene to try helpers on, and a way to put nodes in it.
    engine::Scene* runEmptyScene() {
        emptyScene_ = engine::Scene::create();
        run(emptyScene_);
        return emptyScene_.get();
    }
    template <class T>
    T* add(engine::Ptr<T> node) {
        emptyScene_->addChild(node.get());
        return node.get();
    }

    engine::Scene* runningScene() const { return director().runningScene(); }
    // Class name of the running scene's layer ("" when there is none).
    std::string runningClass() const {
        engine::Scene* s = runningScene();
        engine::Layer* l = s ? s->mainLayer() : nullptr;
        return l ? l->className() : "";
    }
    engine::Layer* layer() const {
        engine::Scene* s = runningScene();
        return s ? s->mainLayer() : nullptr;
    }

    // The first node, depth first from the running scene, showing `image`
    // (a sprite's image or a menu item's normal image).
    engine::Node* findByImage(const std::string& image) const {
        return runningScene() ? findByImage(runningScene(), image) : nullptr;
    }
    static engine::Node* findByImage(engine::Node* root, const std::string& image) {
        if (auto* s = dynamic_cast<engine::Sprite*>(root); s && s->imageName() == image) return s;
        if (auto* m = dynamic_cast<engine::MenuItem*>(root); m && m->normalImageName() == image) return m;
        for (auto& c : root->children())
            if (engine::Node* n = findByImage(c.get(), image)) return n;
        return nullptr;
    }

    engine::RecordingAudio& audio() { return *audio_; }
    std::vector<std::string> effects() const { return audio_->effects(); }

    // The "calling_method_name" of every JSON text sent to the host, in order.
    std::vector<std::string> hostMessages() const {
        std::vector<std::string> names;
        for (const auto& text : host_.messages) {
            json_error_t err;
            json_t* root = json_loads(text.c_str(), 0, &err);
            const char* name = root ? json_string_value(json_object_get(root, "calling_method_name")) : nullptr;
            names.push_back(name ? name : "<unparsed: " + text + ">");
            json_decref(root);
        }
        return names;
    }
    int countHost(const std::string& name) const {
        auto m = hostMessages();
        return int(std::count(m.begin(), m.end(), name));
    }
    RecordingGameHost& host() { return host_; }

    engine::Settings& settings() { return engine::Settings::instance(); }

private:
    engine::RecordingAudio* audio_ = nullptr;
    RecordingGameHost host_;
    std::filesystem::path tmpDir_;
    engine::Ptr<engine::Scene> emptyScene_;
};

}  // namespace testing_support
