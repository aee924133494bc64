// The library's entry points for the Java VM: JNI_OnLoad makes the JNI host,
// GameBridge.toGame hands the host's messages to it, and GameBridge.frameChanged
// tells the app's loop whether the frame needs drawing.
#include <jni.h>

#include "platform/jni/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jnihost::install(vm, env);
    return JNI_VERSION_1_6;
}

// com.vn24.classes.GameBridge.toGame(String json): any thread.
extern "C" JNIEXPORT void JNICALL Java_com_vn24_classes_GameBridge_toGame(JNIEnv* env, jclass,
                                                                         jstring json) {
    if (jnihost::JniHost* host = jnihost::installed()) host->post(env, json);
}

// Called by the app's frame loop on the game's main thread, after the step.
extern "C" JNIEXPORT jboolean JNICALL Java_com_vn24_classes_GameBridge_frameChanged(JNIEnv*, jclass) {
    jnihost::JniHost* host = jnihost::installed();
    return host && !host->frameChanged() ? JNI_FALSE : JNI_TRUE;
}
