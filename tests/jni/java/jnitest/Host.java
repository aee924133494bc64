package jnitest;

import com.vn24.classes.GameBridge;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The app's Java side for the game, in a real Java VM: loads libgame.so and the
 * native test entry, plays from launch into the reward video, answers the
 * video request from a thread of its own, and checks what crosses the bridge.
 *
 * Usage: Host LIBGAME LIBGAMETEST ASSET_DIR ACTIVITY4_SCRIPT MODE SCRATCH_DIR
 * MODE "full" has the analytics class on the class path, "without-analytics" not.
 */
public final class Host {
    private Host() {}

    /** One message of the game, and the thread that delivered it. */
    record Message(String json, Thread thread) {}

    private static final List<Message> messages = new ArrayList<>();
    private static final List<List<String>> analyticsCalls = new ArrayList<>();
    private static final List<String> failures = new ArrayList<>();

    /** The text the test's bridge refuses to take, to try a host that throws. */
    static final String THROW = "throw";

    // ---- the app's side, called by the game ----

    public static synchronized void fromGame(String json) {
        messages.add(new Message(json, Thread.currentThread()));
        if (json.contains("\"" + THROW + "\"")) throw new IllegalStateException("the host fails on purpose");
    }

    public static synchronized void analytics(String kind, String... args) {
        List<String> call = new ArrayList<>();
        call.add(kind);
        call.addAll(Arrays.asList(args));
        call.add(Thread.currentThread().getName());
        analyticsCalls.add(call);
    }

    static synchronized List<Message> messages() {
        return new ArrayList<>(messages);
    }

    static synchronized List<List<String>> analyticsCalls() {
        return new ArrayList<>(analyticsCalls);
    }

    // ---- checks ----

    static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
            System.out.println("FAIL: " + what);
        }
    }

    static void checkEquals(Object want, Object got, String what) {
        check(want.equals(got), what + ": wanted " + quote(want) + ", got " + quote(got));
    }

    static String quote(Object o) {
        return o instanceof String s ? "\"" + s.replace("\n", "\\n") + "\"" : String.valueOf(o);
    }

    // ---- driving the game ----

    static String play(String script) {
        String answers = NativeGame.play(script);
        if (answers.startsWith("error: ")) throw new IllegalStateException(answers);
        return answers;
    }

    /** The value of a setting, as the script's "setting" answer writes it ("null" when absent). */
    static String setting(String key) {
        String line = play("setting " + key).trim();
        Matcher m = Pattern.compile("\"value\":(.*)\\}$").matcher(line);
        return m.find() ? m.group(1) : "<" + line + ">";
    }

    /** The class of the top scene: the last "class" of a dump. */
    static String topScene() {
        Matcher m = Pattern.compile("\"class\":\"([^\"]*)\"").matcher(play("dump -"));
        String top = "<none>";
        while (m.find()) top = m.group(1);
        return top;
    }

    static final String ONE_FRAME = "wait 0.0167";

    /** Hands the texts to the game from a new Java thread, as an advert SDK's callback does, and waits for it. */
    static Thread postFromAnotherThread(String... texts) throws InterruptedException {
        Thread sdk = new Thread(() -> {
            for (String t : texts) GameBridge.toGame(t);
        }, "advert-sdk");
        sdk.start();
        sdk.join();
        return sdk;
    }

    static String verdict(String internet, String video, String reward) {
        return "{\"calling_method_name\":\"gameTestMethod\",\"calling_method_params\":{\"internet\":\""
                + internet + "\",\"video\":\"" + video + "\",\"reward\":\"" + reward + "\"}}";
    }

    static String echo(String paramsJson) {
        return "{\"calling_method_name\":\"echo\",\"calling_method_params\":" + paramsJson + "}";
    }

    static String ads(String name) {
        return "{\"calling_method_name\":\"" + name + "\",\"calling_method_params\":{\"type\":\"ads\"}}";
    }

    static List<String> textsSince(int first) {
        List<String> texts = new ArrayList<>();
        List<Message> all = messages();
        for (int i = first; i < all.size(); ++i) texts.add(all.get(i).json());
        return texts;
    }

    static boolean logHas(String log, String line) {
        return Arrays.asList(log.split("\n")).contains(line);
    }

    static long logCount(String log, String line) {
        return Arrays.stream(log.split("\n")).filter(line::equals).count();
    }

    /** The thread the game's first message came on. */
    static Thread gameThread;

    /** The game's main thread is attached to the VM once: every message comes on the same Java thread. */
    static void checkAllOnTheGameThread() {
        for (Message m : messages()) {
            check(m.thread() == gameThread, "every message comes on the game's thread, attached once: " + m.json()
                    + " came on " + m.thread().getName());
        }
    }

    // ---- the cases ----

    /** From launch through activity 4's store into the reward video; the video request is answered from another thread. */
    static void videoReward(Path activity4Script) throws Exception {
        // The activity's opening up to its first tab, as tests/e2e/video_modes.sh plays it.
        List<String> opening = new ArrayList<>();
        boolean in = false;
        for (String line : Files.readAllLines(activity4Script, StandardCharsets.UTF_8)) {
            if (line.equals("shot activity4")) in = true;
            else if (line.equals("shot activity4_tab")) break;
            else if (in && !line.startsWith("shot")) opening.add(line);
        }
        check(!opening.isEmpty(), "the opening of " + activity4Script + " is readable");
        play("wait 7.5\ntap 580 270\nwait 7\ntap 163 150\nwait 11\n" + String.join("\n", opening)
                + "\n# Item 3 costs 100 and 70 coins are too few: the mini-store, then the video.\n"
                + "tap 138 257\nwait 1.5\ntap 476 240\nwait 1.5\ntap 553 390\nwait 0.5");
        checkEquals("Win_Coins", topScene(), "the video scene is up");
        checkEquals("70", setting("coin"), "coins before the video");
        checkEquals("null", setting("reward"), "no reward before the video");

        // Every message so far, in order, byte for byte, all from the game's main thread.
        checkEquals(List.of(ads("showAppLink"), ads("cacheSlot2"), ads("showSlot2"), ads("cacheSlot3"),
                        "{\"calling_method_name\":\"nativeTestMethod\",\"calling_method_params\":"
                                + "{\"test_double\":3.1400000000000001,\"test_message\":\"Hello from your game!\"}}"),
                textsSince(0), "the game's messages from launch to the video request");
        List<Message> sent = messages();
        gameThread = sent.isEmpty() ? null : sent.get(0).thread();
        checkAllOnTheGameThread();
        check(gameThread != null && gameThread != Thread.currentThread(), "the game's thread is not Java's main thread");
        checkEquals("game main", gameThread == null ? "" : gameThread.getName(), "the game's thread's name in Java");
        NativeGame.takeLog();

        // The verdict from the advert SDK's thread waits for the next frame.
        Thread sdk = postFromAnotherThread(verdict("yes", "yes", "yes"));
        checkEquals("null", setting("reward"), "before a frame has run the verdict has not reached the game");
        checkEquals("Win_Coins", topScene(), "before a frame the video scene is up");
        play(ONE_FRAME);
        checkEquals("1", setting("reward"), "the next frame's verdict marks the reward");
        checkEquals("Win_Coins", topScene(), "a granted video closes 0.2 s later, not at once");
        String log = NativeGame.takeLog();
        check(logHas(log, "laskjfsdf 234234") && logHas(log, "Gobo >> coins added"),
                "the video scene took the verdict: " + log);
        check(gameThread != sdk, "the verdict's thread is not the game's");

        // The app's loop draws only a frame that changed: the way back to the activity does.
        GameBridge.frameChanged();
        play("wait 0.5");
        checkEquals("Play4", topScene(), "back at the activity");
        check(GameBridge.frameChanged(), "the frames back to the activity need drawing");
        check(!GameBridge.frameChanged(), "with no frame stepped since, nothing needs drawing");
        checkEquals("0", setting("reward"), "the reward is paid and cleared");
        checkEquals("90", setting("coin"), "20 coins for the video");

        // A verdict for the released scene runs nothing.
        int before = messages().size();
        postFromAnotherThread(verdict("yes", "yes", "yes"));
        play("wait 1");
        checkEquals("0", setting("reward"), "a late verdict marks no reward");
        checkEquals("90", setting("coin"), "a late verdict pays nothing");
        log = NativeGame.takeLog();
        check(!logHas(log, "laskjfsdf 234234"), "no scene took the late verdict: " + log);
        checkEquals(List.of(), textsSince(before), "a late verdict sends nothing");
    }

    /** Non-ASCII text both ways through the bridge, a text with a NUL, a host that throws, and the limits. */
    static void textAndLimits() throws Exception {
        int first = messages().size();
        // The Java string holds the characters themselves; the envelope escapes them.
        postFromAnotherThread(echo("{\"text\":\"Grüße ☃ 𝄞\"}"));
        checkEquals(List.of(), textsSince(first), "nothing reaches the game before its next frame");
        play(ONE_FRAME);
        checkEquals(List.of(echo("{\"text\":\"Gr\\u00FC\\u00DFe \\u2603 \\uD834\\uDD1E\"}")), textsSince(first),
                "non-ASCII text from the host comes back escaped");

        // A NUL character ends no text early: a message followed by one is malformed as a whole.
        first = messages().size();
        postFromAnotherThread(echo("{\"text\":\"cut\"}") + "\u0000" + "junk", echo("{\"text\":\"a\u0000b\"}"));
        play(ONE_FRAME);
        checkEquals(List.of(), textsSince(first), "text with a NUL character does not parse");

        // A host method that throws loses that message only; no exception is left pending.
        first = messages().size();
        postFromAnotherThread(echo("{\"text\":\"" + THROW + "\"}"), echo("{\"text\":\"after\"}"));
        play(ONE_FRAME);
        checkEquals(List.of(echo("{\"text\":\"" + THROW + "\"}"), echo("{\"text\":\"after\"}")), textsSince(first),
                "the message after a throwing one still arrives");
        check(logHas(NativeGame.takeLog(), "host: com/vn24/classes/GameBridge.fromGame threw an exception"),
                "the exception is logged");

        // Too long, too many and null: dropped with one log line, and play goes on.
        first = messages().size();
        GameBridge.toGame(null);
        String huge = echo("{\"text\":\"" + "x".repeat(70 * 1024) + "\"}");
        String[] flood = new String[70];
        for (int i = 0; i < flood.length; ++i) flood[i] = echo(String.valueOf(i));
        postFromAnotherThread(huge);
        postFromAnotherThread(flood);
        play(ONE_FRAME);
        List<String> echoed = textsSince(first);
        checkEquals(64, echoed.size(), "as many messages as may wait come through");
        check(!echoed.isEmpty() && echoed.get(0).equals(echo("0")) && echoed.get(echoed.size() - 1).equals(echo("63")),
                "the first ones, in order: " + echoed);
        String log = NativeGame.takeLog();
        checkEquals(1L, logCount(log, "host: 7 message(s) dropped: over 65536 bytes, or 64 already waiting"),
                "one line for the dropped messages: " + log);
        first = messages().size();
        postFromAnotherThread(echo("\"again\""));
        play(ONE_FRAME);
        checkEquals(List.of(echo("\"again\"")), textsSince(first), "after a flood the inbox takes messages again");

        // Strings to and from the native side, byte for byte.
        String s = "a\u0000b é ☃ 𝄞";
        byte[] utf8 = s.getBytes(StandardCharsets.UTF_8);
        check(Arrays.equals(utf8, NativeGame.nativeBytes(s)), "the native side reads UTF-8 with the NUL as a 0 byte: "
                + Arrays.toString(NativeGame.nativeBytes(s)));
        checkEquals(s, NativeGame.fromNativeBytes(utf8), "UTF-8 from the native side makes the same Java string");
        checkAllOnTheGameThread();
    }

    /** The game's analytics calls reach the analytics class on the game's thread, text whole. */
    static void analytics() {
        check(NativeGame.hasAnalytics(), "the library found the analytics class");
        String screen = "Écran ☃ 𝄞 a\u0000b";
        NativeGame.logScreen(screen);
        NativeGame.logEvent("cat\u0000egory", "act ☃", "𝄞");
        checkEquals(List.of(List.of("screen", screen, "game main"), List.of("event", "cat\u0000egory", "act ☃", "𝄞", "game main")),
                analyticsCalls(), "the analytics calls, with their text whole");
        check(logHas(NativeGame.takeLog(), " Load Screen method calleddddddddddddddddddddddddddddd"), "logScreen's line");
    }

    /** Without the analytics class the game plays on: each call writes one line and sends nothing. */
    static void withoutAnalytics() {
        check(!NativeGame.hasAnalytics(), "the library found no analytics class");
        play("wait 2.5");
        checkEquals("Home", topScene(), "the game reaches Home");
        checkEquals(List.of(ads("showAppLink")), textsSince(0), "messages still reach the host");
        NativeGame.takeLog();
        NativeGame.logScreen("Home");
        NativeGame.logEvent("a", "b", "c");
        NativeGame.logScreen("Home");
        String log = NativeGame.takeLog();
        checkEquals(2L, logCount(log, "host: com/vn24/classes/sendGAEvents.sendScreen is missing; call skipped"),
                "one line per screen: " + log);
        checkEquals(1L, logCount(log, "host: com/vn24/classes/sendGAEvents.sendEvent is missing; call skipped"),
                "one line per event: " + log);
        checkEquals(List.of(), analyticsCalls(), "nothing recorded");
        play(ONE_FRAME);  // and the game goes on
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 6) {
            System.err.println("usage: Host LIBGAME LIBGAMETEST ASSET_DIR ACTIVITY4_SCRIPT MODE SCRATCH_DIR");
            System.exit(2);
        }
        System.load(args[0]);
        System.load(args[1]);
        String mode = args[4];
        NativeGame.start(args[2], Path.of(args[5], "settings.db").toString());
        try {
            if (mode.equals("full")) {
                videoReward(Path.of(args[3]));
                textAndLimits();
                analytics();
            } else {
                withoutAnalytics();
            }
        } catch (RuntimeException e) {
            e.printStackTrace(System.out);
            failures.add(e.toString());
        }
        if (!failures.isEmpty()) System.out.println("engine log:\n" + NativeGame.takeLog());
        NativeGame.stop();
        System.out.println(failures.isEmpty() ? "jvm host (" + mode + "): ok" : "jvm host (" + mode + "): failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
