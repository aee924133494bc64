#include "platform/jni/JniHost.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "game/bridge/Bridge.h"
#include "platform/jni/JavaString.h"

namespace jnihost {

namespace {

constexpr jint kVersion = JNI_VERSION_1_6;
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Set once by JNI_OnLoad; read by toGame on any thread.
std::atomic<JniHost*> installedHost{nullptr};

// A global reference to the class, or null (and no exception pending) when
// the class cannot be found.
jclass findClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    // The local reference ends when JNI_OnLoad returns; the global one lasts and keeps the class
    // loaded, without which its method ids would go stale.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

jmethodID findStatic(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    if (!cls) return nullptr;
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (!id) env->ExceptionClear();
    return id;
}

// Android's jni.h takes JNIEnv** here, the JDK's void**.
template <class VM>
jint attachCurrentThread(VM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
    // VM is a template parameter so that the branch that does not fit is discarded unchecked; with
    // a plain JavaVM both branches would have to compile.
    if constexpr (requires { vm->AttachCurrentThread(env, args); })
        return vm->AttachCurrentThread(env, args);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
}

// The main thread's tie to the VM: attached on first use when it is not a
// Java thread, detached when the thread ends.
struct Attachment {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment() {
        if (attachedHere) vm->DetachCurrentThread();
    }
};

}  // namespace

JniHost::JniHost(JavaVM* vm, JNIEnv* env) : vm_(vm) {
    // Looked up while JNI_OnLoad runs, when FindClass uses the loader that loaded this library; on
    // a thread attached from native code it would use the system loader, which does not know the
    // app's classes.
    jclass bridgeClass = findClass(env, kBridgeClass);
    fromGame_ = {bridgeClass, findStatic(env, bridgeClass, kFromGame, kOneString),
                 std::string(kBridgeClass) + "." + kFromGame};
    jclass analyticsClass = findClass(env, kAnalyticsClass);
    sendScreen_ = {analyticsClass, findStatic(env, analyticsClass, kSendScreen, kOneString),
                   std::string(kAnalyticsClass) + "." + kSendScreen};
    sendEvent_ = {analyticsClass, findStatic(env, analyticsClass, kSendEvent, kThreeStrings),
                  std::string(kAnalyticsClass) + "." + kSendEvent};
}

JNIEnv* JniHost::mainEnv() {
    // An env is valid only on its own thread, so each thread caches its own.
    thread_local Attachment attachment;
    if (attachment.env) return attachment.env;
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), kVersion);
    if (got == JNI_OK) {
        attachment.env = env;
        return env;
    }
    // Attaching helps only a detached thread. A failure is not cached, so the next call tries
    // again.
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kVersion, const_cast<char*>("game main"), nullptr};
    if (attachCurrentThread(vm_, &env, &args) != JNI_OK) return nullptr;
    attachment.vm = vm_;
    attachment.env = env;
    attachment.attachedHere = true;
    return env;
}

void JniHost::call(const StaticMethod& m, const std::string* const* args, int count) {
    if (!m.id) {
        engine::log("host: %s is missing; call skipped", m.name.c_str());
        return;
    }
    JNIEnv* env = mainEnv();
    if (!env) {
        engine::log("host: no Java VM for this thread; %s skipped", m.name.c_str());
        return;
    }
    // The thread may have no Java frame of its own: its local references are
    // released here, not when a native method returns.
    if (env->PushLocalFrame(count) != JNI_OK) {
        env->ExceptionClear();
        engine::log("host: out of Java memory; %s skipped", m.name.c_str());
        return;
    }
    // Room for the three strings of sendEvent; a larger count would write past the end.
    jvalue values[3] = {};
    for (int i = 0; i < count; ++i) {
        values[i].l = toJava(env, *args[i]);
        if (!values[i].l) {
            // Popping the frame also releases the strings already made: if the third fails, the
            // first two go with it.
            env->ExceptionClear();
            env->PopLocalFrame(nullptr);
            engine::log("host: out of Java memory; %s skipped", m.name.c_str());
            return;
        }
    }
    env->CallStaticVoidMethodA(m.cls, m.id, values);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();  // prints the stack trace and clears the exception
        env->ExceptionClear();
        engine::log("host: %s threw an exception", m.name.c_str());
    }
    env->PopLocalFrame(nullptr);
}

void JniHost::receive(const std::string& json) {
    const std::string* args[] = {&json};
    call(fromGame_, args, 1);
}

void JniHost::sendScreen(const std::string& screen) {
    const std::string* args[] = {&screen};
    call(sendScreen_, args, 1);
}

void JniHost::sendEvent(const std::string& category, const std::string& action,
                        const std::string& label) {
    const std::string* args[] = {&category, &action, &label};
    call(sendEvent_, args, 3);
}

void JniHost::post(JNIEnv* env, jstring json) {
    if (!json) return;
    std::optional<std::string> text = fromJava(env, json, bridge::HostInbox::kMaxTextBytes);
    if (!text) {
        inbox_.drop();
        return;
    }
    inbox_.post(std::move(*text));
}

void JniHost::deliverPending() { inbox_.deliver(); }

bool JniHost::frameChanged() { return frameChange_.changed(engine::Director::instance()); }

JniHost* installed() { return installedHost.load(); }

void deliverPending() {
    if (JniHost* h = installedHost.load()) h->deliverPending();
}

void install(JavaVM* vm, JNIEnv* env) {
    if (installedHost.load()) return;  // the library is loaded once per process
    auto* host = new JniHost(vm, env);   // lives as long as the process
    setHost(host);
    // Stored last, so a thread that finds the pointer set also sees the finished host.
    installedHost.store(host);
}

}  // namespace jnihost
