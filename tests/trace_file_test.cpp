// Traces people keep: written compressed as they stream, cut to a span of frames, and compared
// with retinue-host diff, to the first event at which two part, however each is stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "cli/compression.h"
#include "cli/diff.h"
#include "cli/run.h"
#include "cli/threaded_output.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "program.h"
#include "record/trace_comparison.h"
#include "test_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// A trace of `frames` frames, three events a frame.
std::string trace(int frames) {
    std::string out;
    for (int f = 0; f < frames; ++f) {
        out += "{\"ev\":\"frame\",\"frame\":" + std::to_string(f) + "}\n";
        out += "{\"ev\":\"tick\",\"frame\":" + std::to_string(f) +
               ",\"tick\":" + std::to_string(1000 + 16 * f) + "}\n";
        out += "{\"ev\":\"wait\",\"frame\":" + std::to_string(f) + ",\"ms\":0}\n";
    }
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Every part of `parts` found in `text`, in order.
void expectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t from = 0;
    for (const std::string& part : parts) {
        const std::size_t at = text.find(part, from);
        ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in order in:\n" << text;
        from = at + part.size();
    }
}

// ---- where two traces part

struct PartCase {
    const char* name;
    std::string first, second;
    std::vector<std::string> report;  // what the report says, in order; empty when they agree
};

class Parting : public ::testing::TestWithParam<PartCase> {};

// The second trace's bytes come a byte at a time, in odd chunks, and all at once: the report is
// the same.
TEST_P(Parting, ShowsTheFirstDifferenceWithItsLineFrameAndContext) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        emu::TextSource source(GetParam().first);
        emu::TraceComparison comparison(source, 2);
        const std::string& second = GetParam().second;
        for (std::size_t at = 0; at < second.size(); at += chunk)
            comparison.write(second.data() + at, std::min(chunk, second.size() - at));
        EXPECT_EQ(comparison.finish(), GetParam().report.empty());
        const std::string report = comparison.report("A", "B");
        if (GetParam().report.empty()) {
            EXPECT_EQ(report, "");
            EXPECT_EQ(comparison.sameEvents(), 30u);
            continue;
        }
        expectInOrder(report, GetParam().report);
    }
}

const std::string trace10 = trace(10);

INSTANTIATE_TEST_SUITE_P(
    Table, Parting,
    ::testing::Values(
        PartCase{"TheSame", trace10, trace10, {}},
        PartCase{"AnEventChanged",
                 trace10,
                 replaced(trace10, "\"tick\":1064", "\"tick\":1065"),
                 {"the traces part at line 14, in frame 4; the 13 events before it are the same\n",
                  "before it, in both:\n    12  {\"ev\":\"wait\",\"frame\":3,\"ms\":0}\n"
                  "    13  {\"ev\":\"frame\",\"frame\":4}\n",
                  "A has:\n    14  {\"ev\":\"tick\",\"frame\":4,\"tick\":1064}\n"
                  "    15  {\"ev\":\"wait\",\"frame\":4,\"ms\":0}\n"
                  "    16  {\"ev\":\"frame\",\"frame\":5}\n",
                  "B has:\n    14  {\"ev\":\"tick\",\"frame\":4,\"tick\":1065}\n"
                  "    15  {\"ev\":\"wait\",\"frame\":4,\"ms\":0}\n"}},
        PartCase{"AnEventIsMissing",
                 trace10,
                 replaced(trace10, "{\"ev\":\"wait\",\"frame\":6,\"ms\":0}\n", ""),
                 {"at line 21, in frame 6;", "A has:\n    21  {\"ev\":\"wait\",\"frame\":6",
                  "B has:\n    21  {\"ev\":\"frame\",\"frame\":7}\n"}},
        PartCase{"AnEventIsAdded",
                 trace10,
                 replaced(trace10, "{\"ev\":\"frame\",\"frame\":8}\n",
                          "{\"ev\":\"key\",\"frame\":7,\"vk\":\"END\",\"down\":true}\n"
                          "{\"ev\":\"frame\",\"frame\":8}\n"),
                 {"at line 25, in frame 8;", "A has:\n    25  {\"ev\":\"frame\",\"frame\":8}\n",
                  "B has:\n    25  {\"ev\":\"key\",\"frame\":7,\"vk\":\"END\",\"down\":true}\n"
                  "    26  {\"ev\":\"frame\",\"frame\":8}\n"}},
        // the first of several differences is the one reported
        PartCase{"ChangedMissingAndAdded",
                 trace10,
                 replaced(replaced(replaced(trace10, "\"tick\":1032", "\"tick\":1033"),
                                   "{\"ev\":\"wait\",\"frame\":6,\"ms\":0}\n", ""),
                          "{\"ev\":\"frame\",\"frame\":8}\n", "{\"ev\":\"frame\",\"frame\":80}\n"),
                 {"at line 8, in frame 2; the 7 events before it are the same\n"}},
        PartCase{"TheFirstLineDiffers",
                 trace10,
                 replaced(trace10, "\"frame\",\"frame\":0}", "\"frame\",\"frame\":9}"),
                 {"at line 1, in frame 0; the 0 events before it are the same\nA has:\n"
                  "    1  {\"ev\":\"frame\",\"frame\":0}\n"}},
        PartCase{"TheSecondStopsShort",
                 trace10,
                 trace(8),
                 {"at line 25, in frame 8;", "    24  {\"ev\":\"wait\",\"frame\":7,\"ms\":0}\n",
                  "A has:\n    25  {\"ev\":\"frame\",\"frame\":8}\n", "B ends there\n"}},
        PartCase{"TheSecondGoesOn",
                 trace(8),
                 trace10,
                 {"at line 25, in frame 8;", "A ends there\n",
                  "B has:\n    25  {\"ev\":\"frame\",\"frame\":8}\n"}}),
    CaseName());

// Once the events after the difference are in, the rest need not be read.
TEST(TraceComparison, IsSettledOnceTheEventsAfterTheDifferenceAreIn) {
    const std::string second = replaced(trace10, "\"tick\":1000", "\"tick\":999");
    emu::TextSource source(trace10);
    emu::TraceComparison comparison(source, 3);
    const std::size_t cut = second.find("\"frame\":1}");
    comparison.write(second.data(), cut);
    EXPECT_FALSE(comparison.settled()) << "three events after the difference are not all in yet";
    comparison.write(second.data() + cut, second.size() - cut);
    EXPECT_TRUE(comparison.settled());
    EXPECT_FALSE(comparison.finish());
}

// A line of megabytes is shown cut: its start, how much is left out, and in the line where the
// two part, the bytes about the difference, wherever it lies.
TEST(TraceComparison, CutsALongLineAndShowsWhereItParts) {
    const std::string before = "{\"ev\":\"frame\",\"frame\":0}\n";
    const std::string after = "{\"ev\":\"frame\",\"frame\":2}\n";
    struct Case {
        std::size_t at;  // where the one byte that differs lies in the long line
        std::vector<std::string> report;
    };
    const std::string head = "{\"ev\":\"fault\",\"frame\":1,\"what\":\"";
    for (const Case& c : std::vector<Case>{
             {70000,
              {"the traces part at byte 70033 of line 2, in frame 1; the 1 event before it is the "
               "same\n",
               "A has:\n    2  " + head,
               "[...69856 bytes...]" + std::string(48, 'x') + "A" + std::string(47, 'y') +
                   "[...929955 bytes...]\n",
               "    3  " + after, "B has:\n", std::string(48, 'x') + "B"}},
             {10,
              {"the traces part at byte 43 of line 2, in frame 1;",
               "A has:\n    2  " + head + std::string(10, 'x') + "A" + std::string(213, 'y') +
                   "[...999779 bytes...]\n"}},
         }) {
        SCOPED_TRACE("the difference at " + std::to_string(c.at));
        const std::string a = before + head + std::string(c.at, 'x') + "A" +
                              std::string(1'000'000 - c.at, 'y') + "\"}\n" + after;
        std::string b = a;
        b[before.size() + head.size() + c.at] = 'B';
        emu::TextSource source(a);
        emu::TraceComparison comparison(source, 1);
        comparison.write(b.data(), b.size());
        EXPECT_FALSE(comparison.finish());
        const std::string report = comparison.report("A", "B");
        expectInOrder(report, c.report);
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
    }
}

// The report of two traces that part, A and B, with one event of context.
std::string partingReport(const std::string& a, const std::string& b) {
    emu::TextSource source(a);
    emu::TraceComparison comparison(source, 1);
    comparison.write(b.data(), b.size());
    EXPECT_FALSE(comparison.finish()) << "they don't part";
    return comparison.report("A", "B");
}

// Whether `text` is UTF-8 that a terminal shows as it is: no byte that isn't UTF-8, and no control
// character (C0 but the line feed, DEL, C1) nor a mark or override of text direction, any of
// which can move the cursor, change colours, or reorder what follows.
::testing::AssertionResult terminalSafe(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || i + length > text.size()))
            return ::testing::AssertionFailure() << "a bad lead byte at " << i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return ::testing::AssertionFailure() << "a character cut short at " << i;
            code = code << 6 | (c & 0x3Fu);
        }
        const bool control = (code < 0x20 && code != '\n') || (code >= 0x7F && code < 0xA0);
        const bool direction = (code >= 0x200E && code <= 0x200F) ||
                               (code >= 0x202A && code <= 0x202E) ||
                               (code >= 0x2066 && code <= 0x2069);
        if (control || direction)
            return ::testing::AssertionFailure()
                   << "U+" << std::hex << code << " at " << std::dec << i;
        i += length;
    }
    return ::testing::AssertionSuccess();
}

// A hostile trace reaches the terminal as its JSON would write it: a control character as
// \uXXXX, and a byte that isn't UTF-8 as \u00XX, wherever the report shows its line.
TEST(TraceComparison, ShowsEachLineWithWhatATerminalWouldActOnEscaped) {
    struct Case {
        std::string bytes;  // in a trace line, where the report shows it
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{
             {"\x1b[31mred", "\\u001b[31mred"},  // an escape sequence
             {"\a", "\\u0007"},                  // the bell
             {std::string(1, '\0'), "\\u0000"},  // a NUL
             {"\x7f", "\\u007f"},                // DEL
             {"\xff", "\\u00ff"},                // no UTF-8
             {"\xc3(", "\\u00c3("},              // a lead byte with no continuation
             {"\xc2\x9b"
              "31m",
              "\\u009b31m"},  // C1's CSI, as UTF-8
             {"\xe2\x80\xae"
              "txet",
              "\\u202etxet"},                 // a right-to-left override
             {"caf\xc3\xa9", "caf\xc3\xa9"},  // a character as it is
         }) {
        const std::string& bytes = c.bytes;
        const std::string& shown = c.shown;
        SCOPED_TRACE(shown);
        const std::string line = "{\"ev\":\"fault\",\"frame\":1,\"what\":\"" + bytes + "\"}\n";
        const std::string a = line + replaced(line, "\"}", "A\"}") + line;
        const std::string b = line + replaced(line, "\"}", "B\"}") + line;
        const std::string report = partingReport(a, b);
        EXPECT_TRUE(terminalSafe(report)) << report;
        const std::string escaped = "\"what\":\"" + shown;
        expectInOrder(report, {"in both:\n", escaped + "\"}", "A has:\n", escaped + "A\"}",
                               escaped + "\"}", "B has:\n", escaped + "B\"}", escaped + "\"}"});
    }
}

// A long line is cut where a character starts, at each of its cuts: its start, the bytes about
// the difference, and the start of a line shown before it; so no character is split, and what is
// shown and what is left out add up to the line.
TEST(TraceComparison, CutsALongLineOfManyByteCharactersBetweenThem) {
    struct Width {
        std::string character, other;  // the same but for the last byte
    };
    const std::string head = "{\"ev\":\"fault\",\"frame\":1,\"what\":\"";
    for (const Width& w : std::vector<Width>{{"\xc3\xa9", "\xc3\xa8"},
                                             {"\xe2\x82\xac", "\xe2\x82\xad"},
                                             {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x81"}})
        for (std::size_t shift = 0; shift < w.character.size(); ++shift) {
            SCOPED_TRACE(std::to_string(w.character.size()) + "-byte characters, shifted " +
                         std::to_string(shift));
            // a line before the difference, longer than a line shows, and the one where they
            // part, of a hundred KB or more, the difference within the last 64 KB they share,
            // which holds the lines shown before it
            auto line = [&](int characters) {
                std::string text = head + std::string(shift, 'x');
                for (int i = 0; i < characters; ++i)
                    text += w.character;
                return text + "\"}";
            };
            const std::string before = line(150), text = line(40'000);
            const std::size_t at = head.size() + shift + 5000 * w.character.size();
            std::string changed = text;
            changed.replace(at, w.character.size(), w.other);
            const std::string a = before + "\n" + text + "\n";
            const std::string b = before + "\n" + changed + "\n";
            const std::string report = partingReport(a, b);
            EXPECT_TRUE(terminalSafe(report)) << report;
            EXPECT_EQ(report.find("\\u"), std::string::npos) << "a character escaped:\n" << report;
            // each line shown, and what it leaves out
            std::istringstream lines(report);
            int cut = 0;
            for (std::string shown; std::getline(lines, shown);) {
                if (!shown.starts_with("    ")) continue;
                const std::size_t number = std::stoul(shown);
                shown.erase(0, shown.find("  ", 4) + 2);
                std::uint64_t bytes = 0;
                for (std::size_t from = 0;;) {
                    const std::size_t marker = shown.find("[...", from);
                    bytes += std::min(marker, shown.size()) - from;
                    if (marker == std::string::npos) break;
                    const std::size_t end = shown.find(" bytes...]", marker);
                    bytes += std::stoull(shown.substr(marker + 4, end - marker - 4));
                    from = end + 10;
                    ++cut;
                }
                EXPECT_EQ(bytes, (number == 1 ? before : text).size()) << shown;
            }
            EXPECT_EQ(cut, 5) << "the line before, and the parting line on each side:\n" << report;
        }
}

// ---- compressed on a thread of its own

// Bytes written apart reach the output whole and in order, however they are cut: what the
// compressor makes of them is byte for byte what it makes on the writer's own thread.
TEST(ThreadedOutput, GivesTheOutputEveryByteInOrder) {
    std::string text;
    for (int i = 0; text.size() < 3'000'000; ++i)
        text += trace(1) + std::to_string(i * 7919 % 1000) + "\n";
    emu::StringOutput direct;
    const std::unique_ptr<emu::Encoder> alone = emu::makeEncoder(emu::Compression::zstd, direct);
    alone->write(text.data(), text.size());
    ASSERT_TRUE(alone->finish());
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4093}, std::size_t{3} << 20}) {
        SCOPED_TRACE("written " + std::to_string(chunk) + " bytes at a time");
        const std::size_t end = chunk == 1 ? 300'000 : text.size();  // a byte at a time is slow
        emu::StringOutput plain;
        {
            const auto apart = emu::makeThreadedOutput(plain, [] { return false; });
            ASSERT_NE(apart, nullptr);
            for (std::size_t at = 0; at < end; at += chunk)
                apart->write(text.data() + at, std::min(chunk, end - at));
        }
        EXPECT_TRUE(plain.text == text.substr(0, end)) << "not the bytes written, in order";
        emu::StringOutput packed;
        const std::unique_ptr<emu::Encoder> encoder =
            emu::makeEncoder(emu::Compression::zstd, packed);
        const auto apart = emu::makeThreadedOutput(*encoder, [] { return false; });
        for (std::size_t at = 0; at < text.size(); at += chunk)
            apart->write(text.data() + at, std::min(chunk, text.size() - at));
        apart->finish();
        ASSERT_TRUE(encoder->finish());
        EXPECT_TRUE(packed.text == direct.text) << "compressed otherwise than on one thread";
    }
}

// Once the output has failed, the writer is told and what it writes goes nowhere.
TEST(ThreadedOutput, SaysOnceItsOutputHasFailed) {
    struct Failing final : emu::ByteOutput {
        void write(const char*, std::size_t size) override { written += size; }
        std::atomic<std::size_t> written = 0;
    } failing;
    const auto apart =
        emu::makeThreadedOutput(failing, [&failing] { return failing.written >= (2u << 20); });
    const std::string piece(1 << 16, 'x');
    for (int i = 0; i < 1000 && !apart->failed(); ++i)
        apart->write(piece.data(), piece.size());
    EXPECT_TRUE(apart->failed());
    const std::size_t written = failing.written;
    EXPECT_LT(written, 8u << 20) << "written on long after it failed";
    apart->write(piece.data(), piece.size());
    apart->finish();
    EXPECT_EQ(failing.written, written);
}

// ---- traces on disk: run writes them, diff reads them, in every format

class TraceFiles : public ::testing::Test {
  protected:
    const TestFolder folder{"traces"};
    const fs::path& dir = folder.path;
    std::string scenario;

    void SetUp() override {
        // the main menu, a move and a selection: several of the writer's buffers of trace
        scenario = folder.write("s.keys",
                                "at 0 tap END\nat 300 tap NUMPAD2\nat 700 tap NUMPAD5\nend 2500\n");
    }

    // retinue-host run SCENARIO ARGS...: its exit status; what it said is in err.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"run", scenario});
        out.str(""), err.str("");
        return emu::runCommand(args, emu::linkedPlugin(), out, err);
    }
    // The trace of the scenario with `args`, as a plain file.
    std::string plainTrace(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--trace", folder.file("plain.jsonl")});
        EXPECT_EQ(run(args), 0) << err.str();
        return program::read(folder.file("plain.jsonl"));
    }
    // retinue-host diff ARGS...
    int diff(const std::vector<std::string>& args) {
        const emu::Program program{.name = "retinue-host", .commands = {emu::declareDiff()}};
        std::vector<std::string> all{"diff"};
        all.insert(all.end(), args.begin(), args.end());
        out.str(""), err.str("");
        return emu::runProgram(program, all, out, err);
    }
    // Runs a shell command; its exit status.
    static int shell(const std::string& command) {
        const int status = std::system(command.c_str());
        return status < 0 ? -1 : program::exitStatus(status);
    }

    std::ostringstream out, err;
};

struct Format {
    const char* name;
    const char* suffix;
    const char* unpack;  // the system's own tool, writing to standard output
    const char* pack;    // and packing standard input to standard output
    const char* data;    // what the host calls it
};

const Format zstd{"Zstd", ".zst", "zstd -dc", "zstd -qc", "zstd"};
const Format xz{"Xz", ".xz", "xz -dc", "xz -c", "xz"};
const Format gzip{"Gzip", ".gz", "gzip -dc", "gzip -c", "gzip"};
const Format formats[] = {zstd, xz, gzip};

class Formats : public TraceFiles, public ::testing::WithParamInterface<Format> {};

TEST_P(Formats, RoundTripThroughTheSystemsOwnToolToThePlainTrace) {
    const std::string plain = plainTrace();
    const std::string packed = folder.file(std::string("t.jsonl") + GetParam().suffix);
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    EXPECT_LT(fs::file_size(packed) * 10, plain.size()) << "hardly compressed";
    ASSERT_EQ(shell(std::string(GetParam().unpack) + " '" + packed + "' > '" +
                    folder.file("unpacked.jsonl") + "'"),
              0);
    EXPECT_TRUE(program::read(folder.file("unpacked.jsonl")) == plain)
        << "the unpacked trace is not the plain one";
}

// The same trace, plain and packed, is the same to diff, whichever side is which.
TEST_P(Formats, DiffFindsThePackedTraceTheSameAsThePlainOne) {
    const std::string plain = plainTrace();
    const std::string packed = folder.file(std::string("t.jsonl") + GetParam().suffix);
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    const std::string events = std::to_string(std::count(plain.begin(), plain.end(), '\n'));
    EXPECT_EQ(diff({folder.file("plain.jsonl"), packed}), 0) << err.str();
    EXPECT_EQ(out.str(),
              folder.file("plain.jsonl") + " and " + packed + ": the same " + events + " events\n");
    EXPECT_EQ(diff({packed, folder.file("plain.jsonl")}), 0) << err.str();
    // the name tells nothing when reading: the bytes do
    fs::copy_file(packed, folder.file("renamed.jsonl"));
    EXPECT_EQ(diff({folder.file("renamed.jsonl"), folder.file("plain.jsonl")}), 0) << err.str();
}

// A packed file may hold several streams one after another, as `cat a.gz b.gz` makes: diff
// reads on through each, as the system's tools do.
TEST_P(Formats, DiffReadsStreamsJoinedInOneFile) {
    const std::string plain = plainTrace();
    const std::size_t half = plain.find("{\"ev\":\"frame\",\"frame\":80,");
    ASSERT_NE(half, std::string::npos);
    std::string joined;
    for (const std::string& part : {plain.substr(0, half), plain.substr(half)}) {
        folder.write("part.jsonl", part);
        const std::string packed = folder.file("part.packed");
        ASSERT_EQ(shell(std::string(GetParam().pack) + " < '" + folder.file("part.jsonl") +
                        "' > '" + packed + "'"),
                  0);
        joined += program::read(packed);
    }
    folder.write(std::string("joined.jsonl") + GetParam().suffix, joined);
    EXPECT_EQ(diff({folder.file("plain.jsonl"),
                    folder.file(std::string("joined.jsonl") + GetParam().suffix)}),
              0)
        << out.str() << err.str();
}

// Cut short anywhere, a compressed trace can't be read: exit 2, one line naming it.
TEST_P(Formats, ATruncatedFileIsExit2WithOneLine) {
    const std::string plain = plainTrace();
    const std::string packed = folder.file(std::string("t.jsonl") + GetParam().suffix);
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    const std::string whole = program::read(packed);
    for (const std::size_t keep : {whole.size() - 1, whole.size() / 2, std::size_t{10}}) {
        SCOPED_TRACE("kept " + std::to_string(keep) + " bytes of " + std::to_string(whole.size()));
        const std::string cut =
            folder.write(std::string("cut") + GetParam().suffix, whole.substr(0, keep));
        for (const auto& args : {std::vector<std::string>{cut, folder.file("plain.jsonl")},
                                 std::vector<std::string>{folder.file("plain.jsonl"), cut}}) {
            EXPECT_EQ(diff(args), 2);
            EXPECT_THAT(err.str(), ::testing::StartsWith("retinue-host: " + cut + ": the "));
            EXPECT_THAT(err.str(), HasSubstr(" data is cut short: the file is not whole\n"));
            const std::string said = err.str();
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

// A byte changed anywhere in a compressed trace is damage, never a difference: diff reads each
// stream on to the check at its end before it says the two part, however few events it shows.
TEST_P(Formats, ADamagedTraceIsExit2WhateverTheContext) {
    plainTrace();
    const std::string packed = folder.file(std::string("t.jsonl") + GetParam().suffix);
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    const std::string whole = program::read(packed);
    for (const std::size_t at : {whole.size() / 2, whole.size() - 1}) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
        const std::string bad = folder.write(std::string("bad") + GetParam().suffix, damaged);
        for (const char* context : {"0", "3", "1000"}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " of " + std::to_string(whole.size()) +
                         " changed, --context " + context);
            EXPECT_EQ(diff({folder.file("plain.jsonl"), bad, "--context", context}), 2);
            EXPECT_EQ(out.str(), "");
            EXPECT_THAT(err.str(), ::testing::StartsWith("retinue-host: " + bad + ": the "));
            EXPECT_THAT(err.str(), HasSubstr(" data is damaged: "));
            const std::string said = err.str();
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

// A compressed output stopped by a signal leaves nothing: no staging file, and the earlier file
// as it was.
TEST_P(Formats, ARunStoppedBySigtermLeavesNothing) {
    scenario = folder.write("forever.keys", "at 0 tap END\nend 100000000000\n");
    const std::string packed = folder.file(std::string("t.jsonl") + GetParam().suffix);
    folder.write(std::string("t.jsonl") + GetParam().suffix, "an earlier run's trace\n");
    const std::string in = folder.write("stdin", "");
    const fs::path scratch = dir.string() + "-stdio";
    fs::create_directories(scratch);
    const pid_t pid = program::start({"run", scenario, "--trace", packed}, in,
                                     (scratch / "out").string(), (scratch / "err").string());
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(folder.staging(1)) << "no compressed trace was being written";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(program::waitAtMost(pid, 30), 128 + SIGTERM);
    EXPECT_EQ(program::read(packed), "an earlier run's trace\n");
    EXPECT_EQ(folder.entries(),
              (std::set<std::string>{"s.keys", "forever.keys", "stdin",
                                     std::string("t.jsonl") + GetParam().suffix}));
    fs::remove_all(scratch);
}

// A compressed output that fails ends the run with exit 1 and the system's reason.
TEST_P(Formats, AFullDeviceIsExit1WithTheReason) {
    const std::string packed = folder.file(std::string("full") + GetParam().suffix);
    fs::create_symlink("/dev/full", packed);
    EXPECT_EQ(run({"--trace", packed}), 1);
    EXPECT_EQ(err.str(),
              "retinue-host: " + packed + ": cannot be written: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Table, Formats, ::testing::ValuesIn(formats), CaseName());

// A .zst trace carries zstd's checksum of its content, which zstd -d verifies: the frame
// header says so (its descriptor's bit 2), and a checksum changed is damage.
TEST_F(TraceFiles, AZstdTraceCarriesItsContentChecksum) {
    plainTrace();
    const std::string packed = folder.file("t.jsonl.zst");
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    std::string whole = program::read(packed);
    ASSERT_GT(whole.size(), 8u);
    EXPECT_NE(whole[4] & 0x04, 0) << "no content checksum";
    whole.back() = static_cast<char>(whole.back() ^ 1);
    const std::string bad = folder.write("bad.zst", whole);
    EXPECT_NE(shell("zstd -tq '" + bad + "' 2>/dev/null"), 0);
    EXPECT_EQ(diff({folder.file("plain.jsonl"), bad}), 2);
    EXPECT_EQ(err.str(), "retinue-host: " + bad +
                             ": the zstd data is damaged: Restored data doesn't match checksum\n");
}

// A stream may carry no check of its content (zstd --no-check, xz --check=none), so damage to it
// can't be told from a difference: a report that such a trace parts from another says it was read
// unchecked, and a report of a checked one never does.
struct Packing {
    const char* name;
    const char* pack;  // standard input to standard output
    const char* data;  // what the host calls it
    bool checked;
};

class Packings : public TraceFiles, public ::testing::WithParamInterface<Packing> {
  protected:
    // `text` packed as the case packs it, in the folder as NAME.
    std::string packed(const std::string& name, const std::string& text) {
        folder.write(name + ".plain", text);
        const std::string file = folder.file(name);
        EXPECT_EQ(shell(std::string(GetParam().pack) + " < '" + file + ".plain' > '" + file + "'"),
                  0);
        return file;
    }
};

TEST_P(Packings, AReportSaysWhenATraceWasReadUnchecked) {
    const std::string plain = plainTrace();
    const std::string same = packed("same", plain);
    EXPECT_EQ(diff({folder.file("plain.jsonl"), same}), 0) << err.str();
    const std::string other = packed("other", replaced(plain, "\"frame\":100,", "\"frame\":99,"));
    const std::string note = other + ": read unchecked: its " + GetParam().data +
                             " data carries no check of its content, so damage to it would read "
                             "as a difference\n";
    for (const auto& args : {std::vector<std::string>{folder.file("plain.jsonl"), other},
                             std::vector<std::string>{other, folder.file("plain.jsonl")}}) {
        EXPECT_EQ(diff(args), 1) << err.str();
        EXPECT_THAT(out.str(), ::testing::StartsWith("the traces part at line "));
        if (GetParam().checked)
            EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("unchecked")));
        else
            EXPECT_THAT(out.str(), ::testing::EndsWith(note));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Packings,
    ::testing::Values(Packing{"Zstd", "zstd -qc", "zstd", true},
                      Packing{"ZstdNoCheck", "zstd -qc --no-check", "zstd", false},
                      Packing{"Xz", "xz -0c", "xz", true},
                      Packing{"XzNoCheck", "xz -0c --check=none", "xz", false}),
    CaseName());

// Wherever a byte of a zstd trace without checksums is changed, diff says that it is damaged, or
// that the traces part and the trace was read unchecked: never a plain difference.
TEST_F(TraceFiles, ADamagedUncheckedTraceIsNeverAPlainDifference) {
    plainTrace();
    ASSERT_EQ(shell("zstd -qc --no-check < '" + folder.file("plain.jsonl") + "' > '" +
                    folder.file("t.zst") + "'"),
              0);
    const std::string whole = program::read(folder.file("t.zst"));
    int parted = 0;
    for (std::size_t at = 0; at < whole.size(); at += whole.size() / 60 + 1) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        const std::string bad = folder.write("bad.zst", damaged);
        const int status = diff({folder.file("plain.jsonl"), bad});
        SCOPED_TRACE("byte " + std::to_string(at) + " of " + std::to_string(whole.size()) +
                     ", exit status " + std::to_string(status) + ":\n" + out.str() + err.str());
        if (status == 1) {
            ++parted;
            EXPECT_THAT(out.str(), HasSubstr(bad + ": read unchecked: "));
        } else {
            EXPECT_EQ(status, 2);
        }
    }
    EXPECT_GT(parted, 0) << "no damage read as other bytes: the case is not held";
}

// Bytes after a compressed trace's last stream: read as the format's own tool reads them, or
// refused, saying what they are. Each case holds the tool to it too.
struct Trailing {
    const char* name;
    Format format;
    std::string bytes;  // after the stream
    bool taken;         // by the tool (exit status 0) and by diff
};

class Trailings : public TraceFiles, public ::testing::WithParamInterface<Trailing> {};

TEST_P(Trailings, AreTakenAsTheFormatsOwnToolTakesThem) {
    const Format& format = GetParam().format;
    plainTrace();
    const std::string packed = folder.file(std::string("t.jsonl") + format.suffix);
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    const std::string stream = program::read(packed);
    const std::string file =
        folder.write(std::string("trailing") + format.suffix, stream + GetParam().bytes);
    EXPECT_EQ(shell(std::string(format.unpack) + " '" + file + "' >/dev/null 2>&1") == 0,
              GetParam().taken)
        << "the system's own tool does otherwise";
    const int status = diff({folder.file("plain.jsonl"), file});
    if (GetParam().taken) {
        EXPECT_EQ(status, 0) << err.str();
        return;
    }
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(), "retinue-host: " + file + ": the " + format.data + " data ends after " +
                             std::to_string(stream.size()) + " bytes, and what follows is not " +
                             format.data + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Trailings,
    ::testing::Values(Trailing{"GzipZeros", gzip, std::string(17, '\0'), true},
                      Trailing{"GzipGarbage", gzip, "garbage!", false},
                      Trailing{"GzipZerosThenGarbage", gzip, std::string(4, '\0') + "x", false},
                      Trailing{"XzPaddingOfWholeWords", xz, std::string(16, '\0'), true},
                      Trailing{"XzZerosNotWholeWords", xz, std::string(3, '\0'), false},
                      Trailing{"XzShortGarbage", xz, "garbage!", false},
                      Trailing{"XzLongGarbage", xz, std::string(100, 'g'), false},
                      // a skippable frame: its magic, its length, and that many bytes
                      Trailing{"ZstdSkippableFrame", zstd,
                               std::string("\x53\x2A\x4D\x18\x05\0\0\0hello", 13), true},
                      Trailing{"ZstdZeros", zstd, std::string(16, '\0'), false},
                      Trailing{"ZstdGarbage", zstd, "garbage!", false},
                      Trailing{"ZstdAPartOfItsMagic", zstd, "\x28\xB5", false}),
    CaseName());

// A report that can't be written is exit 2, as damage is: 1 would say the traces differ.
TEST_F(TraceFiles, DiffWhoseReportCantBeWrittenIsExit2) {
    const std::string plain = plainTrace();
    const std::string other = folder.write("other.jsonl", trace(3));
    for (const std::string& second : {folder.file("plain.jsonl"), other}) {
        SCOPED_TRACE(second);
        const program::Ran full =
            program::run({"diff", folder.file("plain.jsonl"), second}, dir / "stdio", "/dev/full");
        EXPECT_EQ(full.status, 2);
        EXPECT_EQ(full.err,
                  "retinue-host: standard output: cannot be written: No space left on device\n");
        const program::Ran closed =
            program::run({"diff", folder.file("plain.jsonl"), second}, dir / "stdio", "",
                         program::withStandardOutputClosed());
        EXPECT_EQ(closed.status, 2);
        EXPECT_EQ(closed.err,
                  "retinue-host: standard output: cannot be written: Bad file descriptor\n");
    }
    fs::remove_all(dir / "stdio");
}

// Two traces that part, one of them packed: where, as the comparison reports it, and exit 1.
TEST_F(TraceFiles, DiffReportsTheFirstDifferenceAtItsLineAndFrame) {
    const std::string plain = plainTrace();
    // the 3rd native call of frame 100, changed
    std::size_t at = plain.find("{\"ev\":\"frame\",\"frame\":100,");
    for (int n = 0; n < 3; ++n)
        at = plain.find("{\"ev\":\"native\"", at + 1);
    const std::size_t line =
        static_cast<std::size_t>(std::count(plain.begin(), plain.begin() + at, '\n')) + 1;
    std::string changed = plain;
    changed.insert(changed.find("\"args\":", at) + 8, "7,");
    folder.write("changed.jsonl", changed);
    ASSERT_EQ(shell("gzip -1 '" + folder.file("changed.jsonl") + "'"), 0);

    EXPECT_EQ(diff({folder.file("plain.jsonl"), folder.file("changed.jsonl.gz"), "--context", "1"}),
              1);
    expectInOrder(out.str(),
                  {"the traces part at line " + std::to_string(line) + ", in frame 100; the " +
                       std::to_string(line - 1) + " events before it are the same\n",
                   "before it, in both:\n", folder.file("plain.jsonl") + " has:\n",
                   folder.file("changed.jsonl.gz") + " has:\n", "[7,"});
    const std::string report = out.str();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report;
    EXPECT_EQ(err.str(), "");
}

struct Unreadable {
    const char* name;
    const char* file;     // under the test's folder, made by the case
    const char* content;  // nullptr: not made
    const char* message;  // after "retinue-host: FILE: "
};

class Unreadables : public TraceFiles, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(Unreadables, AreExit2WithOneLineNamingThem) {
    const std::string plain = plainTrace();
    const std::string file = folder.file(GetParam().file);
    if (GetParam().content != nullptr) folder.write(GetParam().file, GetParam().content);
    for (const auto& args : {std::vector<std::string>{file, folder.file("plain.jsonl")},
                             std::vector<std::string>{folder.file("plain.jsonl"), file}}) {
        EXPECT_EQ(diff(args), 2);
        EXPECT_EQ(err.str(), "retinue-host: " + file + ": " + GetParam().message + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unreadables,
    ::testing::Values(
        Unreadable{"Missing", "none.jsonl", nullptr, "cannot be read: No such file or directory"},
        Unreadable{"AFolder", ".", nullptr, "cannot be read: Is a directory"},
        Unreadable{"AScenario", "s2.keys", "at 0 tap END\nend 100\n",
                   "not a trace: each line of one is an event, {\"ev\":...}"},
        Unreadable{"TheWorld", "world.json", "{\"player\":{\"index\":0}}\n",
                   "not a trace: each line of one is an event, {\"ev\":...}"},
        Unreadable{"APicture", "a.png", "\x89PNG\r\n\x1a\n",
                   "not a trace: each line of one is an event, {\"ev\":...}"},
        Unreadable{"DamagedZstd", "d.zst", "\x28\xB5\x2F\xFD garbage that is no frame",
                   "the zstd data is damaged: Data corruption detected"}),
    CaseName());

// `-` is standard input, on either side, and on one side only.
TEST_F(TraceFiles, DiffReadsStandardInputForADash) {
    const std::string plain = plainTrace();
    const std::string packed = folder.file("t.jsonl.zst");
    ASSERT_EQ(run({"--trace", packed}), 0) << err.str();
    const std::string events = std::to_string(std::count(plain.begin(), plain.end(), '\n'));
    const program::How fed = program::withInput(plain);
    const program::Ran first = program::run({"diff", "-", packed}, dir / "stdio", "", fed);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "standard input and " + packed + ": the same " + events + " events\n");
    const program::Ran second = program::run({"diff", packed, "-"}, dir / "stdio", "", fed);
    EXPECT_EQ(second.status, 0) << second.err;
    const program::Ran both = program::run({"diff", "-", "-"}, dir / "stdio", "", fed);
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, "retinue-host: A and B are both standard input; give one of them a file\n");
    fs::remove_all(dir / "stdio");
}

// A context beyond what diff shows is refused with its range, however far beyond.
TEST_F(TraceFiles, DiffRefusesAContextBeyondItsRange) {
    folder.write("a.jsonl", "");
    for (const std::string context : {"1001", "99999999999999999999"}) {
        EXPECT_EQ(diff({folder.file("a.jsonl"), folder.file("a.jsonl"), "--context", context}), 2);
        EXPECT_EQ(err.str(),
                  "retinue-host: --context: '" + context + "' is out of range: 0 to 1000\n");
    }
    EXPECT_EQ(diff({folder.file("a.jsonl"), folder.file("a.jsonl"), "--context", "1000"}), 0);
}

TEST_F(TraceFiles, DiffOfEmptyTracesIsTheSame) {
    folder.write("a.jsonl", "");
    folder.write("b.jsonl", "");
    EXPECT_EQ(diff({folder.file("a.jsonl"), folder.file("b.jsonl")}), 0);
    EXPECT_EQ(out.str(),
              folder.file("a.jsonl") + " and " + folder.file("b.jsonl") + ": the same 0 events\n");
}

// ---- cut to a span

struct SpanCase {
    const char* name;
    std::vector<std::string> options;  // beside --span
    const char* span;
    std::uint64_t firstFrame, lastFrame;  // the frames it takes, at 16 ms frames
};

class Spans : public TraceFiles, public ::testing::WithParamInterface<SpanCase> {};

// The frame a trace line carries.
std::uint64_t frameOf(const std::string& line) {
    const std::size_t at = line.find("\"frame\":") + 8;
    return std::stoull(line.substr(at));
}

// The span's trace is exactly the lines of the whole trace that fall in its frames: those that
// start from FROM to before TO.
TEST_P(Spans, AreTheLinesOfTheWholeTraceInTheirFrames) {
    const std::string whole = plainTrace(GetParam().options);
    std::string expected;
    std::set<std::uint64_t> frames;
    std::istringstream lines(whole);
    for (std::string line; std::getline(lines, line);) {
        const std::uint64_t frame = frameOf(line);
        if (frame < GetParam().firstFrame || frame > GetParam().lastFrame) continue;
        expected += line + "\n";
        frames.insert(frame);
    }
    ASSERT_EQ(frames.size(), GetParam().lastFrame - GetParam().firstFrame + 1);

    std::vector<std::string> args = GetParam().options;
    args.insert(args.end(), {"--span", GetParam().span, "--trace", folder.file("span.jsonl.zst")});
    ASSERT_EQ(run(args), 0) << err.str();
    ASSERT_EQ(shell("zstd -dqc '" + folder.file("span.jsonl.zst") + "' > '" +
                    folder.file("span.jsonl") + "'"),
              0);
    EXPECT_TRUE(program::read(folder.file("span.jsonl")) == expected)
        << "not the lines of its frames";
}

INSTANTIATE_TEST_SUITE_P(Table, Spans,
                         ::testing::Values(
                             // frame 62 starts at 992 ms, 63 at 1008, 125 at 2000
                             SpanCase{"BetweenFrameStarts", {}, "1000-2001", 63, 125},
                             SpanCase{"OnFrameStarts", {}, "992-2000", 62, 124},
                             SpanCase{"FromTheLoad", {}, "0-40", 0, 2},
                             SpanCase{"OneFrame", {}, "320-321", 20, 20},
                             SpanCase{"ToTheEnd", {}, "2490-2500", 156, 156},
                             SpanCase{"SomeKindsAtOtherFrames",
                                      {"--events", "frame,key", "--frame-ms", "5"},
                                      "0-501",
                                      0,
                                      100}),
                         CaseName());

TEST_F(TraceFiles, ASpanIsCheckedBeforeTheRun) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {{"--span", "100-200"}, "--span: it cuts the trace to a span; give --trace FILE too"},
             {{"--trace", folder.file("t.jsonl"), "--span", "200-100"},
              "--span 200-100: FROM must be before TO"},
             {{"--trace", folder.file("t.jsonl"), "--span", "100"},
              "--span: expected FROM-TO, got '100'"},
             {{"--trace", folder.file("t.jsonl"), "--span", "0-2501"},
              "--span: 2501 ms is past the end of " + scenario + " at 2500 ms"},
         }) {
        EXPECT_EQ(run(c.args), 2) << c.args.back();
        EXPECT_EQ(err.str(), "retinue-host: " + c.message + "\n");
    }
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"s.keys"}));
}

}  // namespace
