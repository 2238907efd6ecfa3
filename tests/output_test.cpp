// What retinue-host run writes, and where. A device, a pipe or a link is written through and
// never replaced; a new path or a regular file is written beside itself under a name of its own
// and renamed into place, with the replaced file's mode and owner; two outputs never share a
// file, nor an output its input; and an output that fails ends the run with exit status 1 and
// the system's reason. Where root may do what a user may not, a case runs as another user too.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "cli/run.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "program.h"
#include "test_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class Outputs : public ::testing::Test {
  protected:
    const TestFolder folder{"outputs"};
    const fs::path& dir = folder.path;
    fs::path scratch = dir.string() + "-stdio";  // the program's standard streams
    std::string scenario;
    std::ostringstream out, err;

    void SetUp() override {
        scenario =
            write("s.keys", "at 0 tap END\nat 200 tap NUMPAD5\nat 400 tap NUMPAD5\nend 700\n");
    }
    void TearDown() override { fs::remove_all(scratch); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"run", scenario});
        return emu::runCommand(args, emu::linkedPlugin(), out, err);
    }
    std::string path(const std::string& name) const { return folder.file(name); }
    std::string write(const std::string& name, const std::string& text) {
        return folder.write(name, text);
    }
    std::set<std::string> entries() const { return folder.entries(); }
    // The trace of the scenario, as written to a plain new file.
    std::string expectedTrace() {
        const std::string file = (scratch / "expected.jsonl").string();
        fs::create_directories(scratch);
        std::ostringstream o, e;
        EXPECT_EQ(emu::runCommand({"run", scenario, "--trace", file}, emu::linkedPlugin(), o, e),
                  0);
        return program::read(file);
    }
};

// Reads a named pipe while the run writes it. The pipe is opened without waiting, so that the
// test ends even when the run never opens it, as it didn't when it replaced pipes with files.
class PipeReader {
  public:
    explicit PipeReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)), thread_([this] { drain(); }) {}
    ~PipeReader() { finish(); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // Once the run is over: what the pipe carried.
    const std::string& finish() {
        runDone_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return text_;
    }

  private:
    void drain() {
        char buffer[1 << 16];
        while (fd_ >= 0) {
            const bool done = runDone_;  // read before the pipe: a writer that closed has written
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                text_.append(buffer, static_cast<std::size_t>(n));
            } else if (done && (n == 0 || errno != EINTR)) {
                return;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    int fd_;
    std::atomic<bool> runDone_ = false;
    std::string text_;
    std::thread thread_;
};

TEST_F(Outputs, NamedPipesStayPipesAndTheirReadersGetEverything) {
    const std::string expected = expectedTrace();
    ASSERT_EQ(::mkfifo(path("trace").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(path("world").c_str(), 0600), 0);
    PipeReader trace(path("trace")), world(path("world"));

    ASSERT_EQ(run({"--trace", path("trace"), "--world", path("world")}), 0) << err.str();
    EXPECT_EQ(trace.finish(), expected);
    EXPECT_THAT(world.finish(), HasSubstr("\"members\":[256]"));
    EXPECT_TRUE(fs::is_fifo(path("trace")));
    EXPECT_TRUE(fs::is_fifo(path("world")));
    EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "trace", "world"}));
}

// The run waits for a reader before it writes, so a reader that comes late still gets it all.
TEST_F(Outputs, APipeWithNothingToSayStillEndsItsReader) {
    ASSERT_EQ(::mkfifo(path("trace").c_str(), 0600), 0);
    PipeReader trace(path("trace"));
    ASSERT_EQ(run({"--trace", path("trace"), "--events", "tick"}), 0) << err.str();
    EXPECT_THAT(trace.finish(), ::testing::StartsWith("{\"ev\":\"tick\""));
}

TEST_F(Outputs, ALinkIsFollowedAndStaysALink) {
    write("real.jsonl", "an earlier run's trace\n");
    fs::create_directory(dir / "sub");
    fs::create_symlink("../real.jsonl", dir / "sub" / "trace.jsonl");
    fs::create_symlink("new.json", dir / "world.json");  // points to nothing yet

    ASSERT_EQ(run({"--trace", path("sub/trace.jsonl"), "--world", path("world.json")}), 0)
        << err.str();
    EXPECT_TRUE(fs::is_symlink(dir / "sub" / "trace.jsonl"));
    EXPECT_TRUE(fs::is_symlink(dir / "world.json"));
    EXPECT_EQ(program::read(dir / "real.jsonl"), expectedTrace());
    EXPECT_THAT(program::read(dir / "new.json"), ::testing::StartsWith("{\"player\":"));
    EXPECT_EQ(entries(),
              (std::set<std::string>{"s.keys", "real.jsonl", "sub", "world.json", "new.json"}));
}

// Device nodes made for the test, as the null and the full devices are made: only root may.
class Devices : public Outputs {
  protected:
    void SetUp() override {
        Outputs::SetUp();
        for (const char* name : {"null", "null2", "null3"})
            if (::mknod(path(name).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                GTEST_SKIP() << "device nodes can't be made here (mknod needs root)";
        if (::mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            GTEST_SKIP() << "device nodes can't be made here (mknod needs root)";
    }
    void expectDevicesStay() {
        for (const char* name : {"null", "null2", "null3", "full"})
            EXPECT_TRUE(fs::is_character_file(path(name))) << name;
        EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "null", "null2", "null3", "full"}));
    }
};

TEST_F(Devices, AreWrittenThroughAndStayDevices) {
    EXPECT_EQ(
        run({"--trace", path("null"), "--world", path("null2"), "--png", path("null3") + "@300"}),
        0)
        << err.str();
    expectDevicesStay();
}

TEST_F(Devices, AFullOneEndsTheRunWithExit1AndItsName) {
    for (const std::string option : {"--trace", "--world", "--png"}) {
        SCOPED_TRACE(option);
        err.str("");
        const std::string target = path("full") + (option == "--png" ? "@300" : "");
        EXPECT_EQ(run({option, target}), 1);
        EXPECT_EQ(err.str(), "retinue-host: " + path("full") +
                                 ": cannot be written: No space left on device\n");
        expectDevicesStay();
    }
}

// The program's own standard output, full: the screens and a trace to - say so.
TEST_F(Devices, AFullStandardOutputEndsTheRunWithExit1) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--show"}, {"--trace", "-"}, {"--world", "-"}}) {
        SCOPED_TRACE(options[0]);
        std::vector<std::string> args{"run", scenario};
        args.insert(args.end(), options.begin(), options.end());
        const program::Ran ran = program::run(args, scratch, path("full"));
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err,
                  "retinue-host: standard output: cannot be written: No space left on device\n");
    }
    expectDevicesStay();
}

TEST_F(Outputs, DashIsStandardOutput) {
    const program::Ran trace = program::run({"run", scenario, "--trace", "-"}, scratch);
    ASSERT_EQ(trace.status, 0) << trace.err;
    EXPECT_EQ(trace.out, expectedTrace());
    const program::Ran world = program::run({"run", scenario, "--world", "-"}, scratch);
    ASSERT_EQ(world.status, 0) << world.err;
    EXPECT_THAT(world.out, ::testing::StartsWith("{\"player\":"));
    EXPECT_EQ(entries(), (std::set<std::string>{"s.keys"}));
}

// The staging file's name is its own: an output named like it, or a folder that happens to bear
// the old fixed name, is left alone.
TEST_F(Outputs, TheStagingNameCollidesWithNothing) {
    fs::create_directories(dir / "world.json.partial" / "kept");
    ASSERT_EQ(run({"--trace", path("out.partial"), "--world", path("out")}), 0) << err.str();
    EXPECT_THAT(program::read(path("out.partial")), ::testing::StartsWith("{\"ev\":\"frame\""));
    EXPECT_THAT(program::read(path("out")), ::testing::StartsWith("{\"player\":"));

    ASSERT_EQ(run({"--world", path("world.json")}), 0) << err.str();
    EXPECT_EQ(run({"--world", path("world2.json"), "--png", path("no/such.png@0")}), 1);
    EXPECT_TRUE(fs::is_directory(dir / "world.json.partial" / "kept"));
    EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "out", "out.partial", "world.json",
                                                "world.json.partial"}));
}

// Two runs that write one path at once both succeed, and the file is a whole trace. Each writes
// some 20 MB, far longer than it takes to start the other, so the two overlap.
TEST_F(Outputs, TwoRunsWritingOnePathAtOnceBothSucceed) {
    scenario = write("long.keys", "at 0 tap END\nat 300 tap NUMPAD5\nend 15000\n");
    const std::string expected = expectedTrace();
    const std::string in = write("stdin", "");
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<pid_t> runs;
        for (int i = 0; i < 2; ++i) {
            const std::string name = (scratch / std::to_string(i)).string();
            runs.push_back(program::start({"run", scenario, "--trace", path("t.jsonl")}, in,
                                          name + ".out", name + ".err"));
        }
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(program::wait(runs[i]), 0)
                << program::read(scratch / (std::to_string(i) + ".err"));
        EXPECT_EQ(program::read(path("t.jsonl")), expected);
        EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "long.keys", "stdin", "t.jsonl"}));
    }
}

// A run stopped while it writes leaves the earlier file as it was, and no staging file.
TEST_F(Outputs, ASignalWhileWritingLeavesNoStagingFile) {
    scenario = write("forever.keys", "at 0 tap END\nend 100000000000\n");
    const std::string in = write("stdin", "");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        write("t.jsonl", "an earlier run's trace\n");
        fs::create_directories(scratch);
        const pid_t pid = program::start({"run", scenario, "--trace", path("t.jsonl")}, in,
                                         (scratch / "out").string(), (scratch / "err").string());
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(folder.staging(1)) << "the staging file, and some of the trace in it";
        ::kill(pid, signal);
        EXPECT_EQ(program::waitAtMost(pid, 30), 128 + signal);
        EXPECT_EQ(program::read(path("t.jsonl")), "an earlier run's trace\n");
        EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "forever.keys", "stdin", "t.jsonl"}));
    }
}

// SIGKILL can't be caught: the run leaves its staging file, which the README says how to
// recognise: the output's name, a dot, six letters and digits, and .partial. The earlier file
// is as it was.
TEST_F(Outputs, SigkillLeavesAStagingFileOfTheNameTheReadmeGives) {
    scenario = write("forever.keys", "at 0 tap END\nend 100000000000\n");
    const std::string in = write("stdin", "");
    write("t.jsonl", "an earlier run's trace\n");
    fs::create_directories(scratch);
    const pid_t pid = program::start({"run", scenario, "--trace", path("t.jsonl")}, in,
                                     (scratch / "out").string(), (scratch / "err").string());
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(folder.staging(1));
    ::kill(pid, SIGKILL);
    EXPECT_EQ(program::waitAtMost(pid, 30), 128 + SIGKILL);
    EXPECT_EQ(program::read(path("t.jsonl")), "an earlier run's trace\n");
    std::vector<std::string> left;
    for (const std::string& name : entries())
        if (name != "s.keys" && name != "forever.keys" && name != "stdin" && name != "t.jsonl")
            left.push_back(name);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_THAT(left[0], ::testing::MatchesRegex("t\\.jsonl\\.[A-Za-z0-9]{6}\\.partial"));
    EXPECT_THAT(program::read(dir / left[0]), ::testing::StartsWith("{\"ev\":\"frame\""));
}

// Many signals at once, as `timeout` sends two: the first to the run, the second to its group. The
// run cleans up once and dies of the first, however many come while it does. One that came just
// as the handler began once found it gone and killed the run before it had cleaned up: a burst
// finds that moment in one run of ten, so the runs go on until one fails or thirty have passed.
TEST_F(Outputs, ABurstOfSignalsLeavesNoStagingFile) {
    scenario = write("forever.keys", "at 0 tap END\nend 100000000000\n");
    const std::string in = write("stdin", "");
    fs::create_directories(scratch);
    for (int attempt = 0; attempt < 30 && !HasFailure(); ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        const pid_t pid = program::start({"run", scenario, "--world", path("w.json")}, in,
                                         (scratch / "out").string(), (scratch / "err").string());
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(folder.staging());
        for (int i = 0; i < 2000; ++i)
            ::kill(pid, SIGTERM);
        EXPECT_EQ(program::waitAtMost(pid, 30), 128 + SIGTERM);
        EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "forever.keys", "stdin"}));
    }
}

struct Clash {
    const char* name;
    std::vector<std::string> options;  // $ is the folder of the run, which is also its own
    const char* message;
};

class Clashes : public Outputs, public ::testing::WithParamInterface<Clash> {};

// Refused before the run, and nothing is written: the scenario and the earlier file stay. The
// run is in the folder, so that a path may be spelt relative to it.
TEST_P(Clashes, AreRefusedBeforeTheRunAndWriteNothing) {
    write("earlier.json", "an earlier world\n");
    fs::create_symlink("s.keys", dir / "link.keys");
    fs::create_hard_link(dir / "s.keys", dir / "hard.keys");
    fs::create_symlink("earlier.json", dir / "link.json");
    fs::create_symlink("new.json", dir / "to-new");  // two links to one file not made yet
    fs::create_directory(dir / "sub");
    fs::create_symlink("../new.json", dir / "sub" / "to-new");
    fs::create_directory_symlink("sub", dir / "alias");
    const std::string original = program::read(scenario);
    const std::set<std::string> before = entries();

    const auto here = [&](std::string text) {
        for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, dir.string());
        return text;
    };
    std::vector<std::string> args{"run", "s.keys"};
    for (const std::string& o : GetParam().options)
        args.push_back(here(o));
    const program::Ran ran = program::run(args, scratch, "", program::inFolder(dir.string()));
    EXPECT_EQ(ran.status, 2);
    EXPECT_THAT(ran.err, HasSubstr(here(GetParam().message)));
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(program::read(scenario), original);
    EXPECT_EQ(program::read(path("earlier.json")), "an earlier world\n");
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Clashes,
    ::testing::Values(
        Clash{"TwoPicturesToOneFile",
              {"--png", "$/a.png@300", "--png", "$/a.png@600"},
              "--png $/a.png@600: the same file as --png $/a.png@300;"},
        Clash{"TraceAndWorldToOneNewFile",
              {"--trace", "$/out", "--world", "$/./out"},
              "--world: the same file as --trace"},
        Clash{"ANewFileAndDotSlashIt",
              {"--trace", "b.jsonl", "--world", "./b.jsonl"},
              "--world: the same file as --trace"},
        Clash{"ANewFileAndItsAbsolutePath",
              {"--trace", "b.jsonl", "--world", "$/b.jsonl"},
              "--world: the same file as --trace"},
        Clash{"ANewPictureSpeltTwoWays",
              {"--png", "d.png@300", "--png", "sub/../d.png@600"},
              "--png sub/../d.png@600: the same file as --png d.png@300;"},
        Clash{"ANewFileThroughALinkedFolder",
              {"--trace", "sub/n.jsonl", "--world", "alias/n.jsonl"},
              "--world: the same file as --trace"},
        Clash{"TwoLinksToOneNewFile",
              {"--trace", "to-new", "--world", "sub/to-new"},
              "--world: the same file as --trace"},
        Clash{"TraceAndWorldToOneFile",
              {"--trace", "$/earlier.json", "--world", "$/link.json"},
              "--world: the same file as --trace"},
        Clash{"BothToStandardOutput", {"--trace", "-", "--world", "-"}, "the same file as"},
        Clash{"TraceOverTheScenario", {"--trace", "$/s.keys"}, "is the scenario being run"},
        Clash{"WorldOverALinkToIt", {"--world", "$/link.keys"}, "is the scenario being run"},
        Clash{
            "PictureOverAHardLinkToIt", {"--png", "$/hard.keys@300"}, "is the scenario being run"},
        Clash{"ShowAndTraceToStandardOutput",
              {"--show", "--trace", "-"},
              "--trace: --show prints on standard output"},
        Clash{"EmptyTrace", {"--trace", ""}, "--trace: the path is empty"},
        Clash{"EmptyWorld", {"--world", ""}, "--world: the path is empty"},
        Clash{"PictureToStandardOutput", {"--png", "-@300"}, "a picture goes to a file"}),
    CaseName());

struct Unwritable {
    const char* name;
    const char* output;  // under the folder of the run
    const char* reason;
    bool asAnotherUser;  // root may write it; a user may not
};

class Unwritables : public Outputs, public ::testing::WithParamInterface<Unwritable> {};

// The run fails with exit status 1, names the file and says why; the files around stay as they
// were, links and all.
TEST_P(Unwritables, FailWithExit1AndTheReasonAndLeaveNothing) {
    write("read-only.json", "kept\n");
    fs::permissions(dir / "read-only.json", fs::perms::owner_read);
    fs::create_directory(dir / "read-only");
    fs::permissions(dir / "read-only", fs::perms(0555));
    write("linked.json", "kept\n");
    fs::create_hard_link(dir / "linked.json", dir / "linked-too.json");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("socket");
    if (socketPath.size() >= sizeof address.sun_path) GTEST_SKIP() << "too long a socket path";
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::permissions(dir, fs::perms::all);  // another user may write the folder itself
    const std::set<std::string> before = entries();

    const program::Ran ran = program::run(
        {"run", scenario, "--trace", path("t.jsonl"), "--world", path(GetParam().output)}, scratch,
        "", program::asAnotherUser(GetParam().asAnotherUser));
    ::close(listening);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "retinue-host: " + path(GetParam().output) +
                           ": cannot be written: " + GetParam().reason + "\n");
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(program::read(path("read-only.json")), "kept\n");
    EXPECT_EQ(program::read(path("linked.json")), "kept\n");
    EXPECT_EQ(fs::hard_link_count(dir / "linked.json"), 2u);
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_empty(dir / "read-only"));
    fs::permissions(dir / "read-only", fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unwritables,
    ::testing::Values(
        Unwritable{"MissingFolder", "no/w.json", "No such file or directory", false},
        Unwritable{"UnderAFile", "s.keys/w.json", "Not a directory", false},
        Unwritable{"Folder", "read-only", "Is a directory", false},
        // read-only by its mode, for root too
        Unwritable{"ReadOnlyFile", "read-only.json", "Permission denied", false},
        Unwritable{"ReadOnlyFileAsAnotherUser", "read-only.json", "Permission denied", true},
        Unwritable{"InAReadOnlyFolder", "read-only/w.json", "Permission denied", true},
        Unwritable{"HardLinkedFile", "linked.json",
                   "it has 2 hard links, and a new file in its place would part it from the "
                   "others",
                   false},
        Unwritable{"Socket", "socket",
                   "it is a socket; an output goes to a file, a device, a named pipe or -", false}),
    CaseName());

struct Replaced {
    const char* name;
    unsigned mode;        // of the file replaced
    bool ownedByAnother;  // by nobody, rather than the test's user
    bool asAnotherUser;   // written by nobody when the test runs as root
    unsigned expectedMode;
    bool ownerKept;  // else it is the writer's
    bool groupKept;
};

class Replacing : public Outputs, public ::testing::WithParamInterface<Replaced> {};

// The new file has the old one's mode, owner and group, as far as the writer may give them; a
// bit that would give a new owner or group what the old ones had is dropped.
TEST_P(Replacing, KeepsTheModeAndOwnerItMay) {
    const Replaced& c = GetParam();
    if ((c.ownedByAnother || c.asAnotherUser) && !program::root())
        GTEST_SKIP() << "only root can give a file away, or write as another user";
    write("w.json", "an earlier world\n");
    if (c.ownedByAnother) {
        ASSERT_EQ(::chown(path("w.json").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(path("w.json").c_str(), c.mode), 0);
    fs::permissions(dir, fs::perms::all);
    struct stat was {};
    ASSERT_EQ(::stat(path("w.json").c_str(), &was), 0);

    const program::Ran ran = program::run({"run", scenario, "--world", path("w.json")}, scratch, "",
                                          program::asAnotherUser(c.asAnotherUser));
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_THAT(program::read(path("w.json")), ::testing::StartsWith("{\"player\":"));
    struct stat now {};
    ASSERT_EQ(::stat(path("w.json").c_str(), &now), 0);
    EXPECT_NE(now.st_ino, was.st_ino) << "replaced, not written in place";
    EXPECT_EQ(now.st_mode & 07777, c.expectedMode);
    const uid_t writer = c.asAnotherUser ? 65534 : ::geteuid();
    const gid_t writerGroup = c.asAnotherUser ? 65534 : ::getegid();
    EXPECT_EQ(now.st_uid, c.ownerKept ? was.st_uid : writer);
    EXPECT_EQ(now.st_gid, c.groupKept ? was.st_gid : writerGroup);
    EXPECT_EQ(entries(), (std::set<std::string>{"s.keys", "w.json"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Replacing,
    ::testing::Values(
        Replaced{"APrivateFileStaysPrivate", 0600, false, false, 0600, true, true},
        Replaced{"AnOpenFileStaysOpen", 0666, false, false, 0666, true, true},
        Replaced{"AnotherUsersFileKeepsItsOwner", 0640, true, false, 0640, true, true},
        // nobody may write the file, but give it neither to its owner nor to its group
        Replaced{"AWriterWhoCantKeepTheOwnerDropsTheGroupBitsAndTheSetBits", 06676, false, true,
                 0606, false, false}),
    CaseName());

// A name the system takes takes an output, though the staging name adds to it.
TEST_F(Outputs, TheLongestNamesTakeAnOutput) {
    for (const std::size_t length : {241u, 255u}) {
        const std::string name(length, 'w');
        ASSERT_EQ(run({"--world", path(name)}), 0) << err.str();
        EXPECT_THAT(program::read(path(name)), ::testing::StartsWith("{\"player\":"));
        ASSERT_EQ(run({"--world", path(name)}), 0) << err.str();  // replacing it too
    }
    EXPECT_EQ(entries(),
              (std::set<std::string>{"s.keys", std::string(241, 'w'), std::string(255, 'w')}));
}

// A closed standard output is never another output's file: a write to it fails, as to a full one.
TEST_F(Outputs, AClosedStandardOutputFailsAndTakesNoOtherOutputsPlace) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--trace", "-"}, {"--show"}}) {
        SCOPED_TRACE(options[0]);
        std::vector<std::string> args{"run", scenario, "--world", path("w.json")};
        args.insert(args.end(), options.begin(), options.end());
        const program::Ran ran =
            program::run(args, scratch, "", program::withStandardOutputClosed());
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err,
                  "retinue-host: standard output: cannot be written: Bad file descriptor\n");
        EXPECT_EQ(entries(), (std::set<std::string>{"s.keys"}));
    }
}

// ---- virtual time past 32 bits

struct Length {
    const char* name;
    const char* scenario;
    const char* frameMs;
    std::size_t frames;
};

class Lengths : public Outputs, public ::testing::WithParamInterface<Length> {};

// The tick the plug-in reads wraps at 32 bits; the run's own time does not.
TEST_P(Lengths, RunPastTwoToThe32MsAndEnd) {
    scenario = write("long.keys", GetParam().scenario);
    ASSERT_EQ(
        run({"--trace", path("t.jsonl"), "--events", "frame", "--frame-ms", GetParam().frameMs}), 0)
        << err.str();
    const std::string trace = program::read(path("t.jsonl"));
    EXPECT_EQ(static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')),
              GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lengths,
    ::testing::Values(
        Length{"EndAtTheLast32BitMs", "at 100 tap END\nend 4294967295\n", "1000000", 4295},
        Length{"FramesOfThreeBillionMs", "end 4000000000\n", "3000000000", 2},
        Length{"AKeyPast32Bits", "at 4294967396 tap END\nend 4294967496\n", "4294967295", 2}),
    CaseName());

// Virtual time stops at the end of 64 bits rather than wrap to 0, so running until the last
// millisecond ends.
TEST(VirtualTime, StopsAtTheEndOf64BitsAndARunUntilThenEnds) {
    emu::Options options;
    options.frameMs = 4'000'000'000;
    emu::Host host(options, emu::linkedPlugin());
    host.stall(UINT64_MAX - 5'000'000'000);
    host.runUntil(UINT64_MAX);
    EXPECT_EQ(host.elapsed(), UINT64_MAX);
    EXPECT_EQ(host.frame(), 2u);
}

}  // namespace
