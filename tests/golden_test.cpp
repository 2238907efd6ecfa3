// The golden comparison itself: where two traces part, shown with its frame and the lines
// around it, however the run's bytes come in; and goldens read back from xz files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "golden.h"
#include "play.h"
#include "test_folder.h"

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
    // Only the first occurrence is changed. The text must hold `from`: when find() gives npos,
    // replace() throws std::out_of_range, so a row with a stale pattern can't quietly compare two
    // equal traces.
    text.replace(text.find(from), from.size(), to);
    return text;
}

struct PartCase {
    const char* name;
    std::string golden, run;
    std::vector<std::string> report;  // what the report says, in order; empty when they agree
};

class Parting : public ::testing::TestWithParam<PartCase> {};

// The run's bytes come a byte at a time, in odd chunks, and all at once: the report is the same.
TEST_P(Parting, ShowsTheFirstDifferenceWithItsFrameAndContext) {
    // The last size is larger than any run in the table, so it gives a single write, while the two
    // small ones split lines between writes.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        golden::TextSource source(GetParam().golden);
        // With a context of 2, a report has up to two lines before the difference and three for
        // each side: the one that differs and two after it.
        golden::Comparison comparison(source, 2);
        const std::string& run = GetParam().run;
        for (std::size_t at = 0; at < run.size(); at += chunk)
            comparison.write(run.data() + at, std::min(chunk, run.size() - at));
        // finish() has to come before report(): in TheRunStopsShort each byte written agrees, and
        // only the end of the run shows that the golden goes on.
        EXPECT_EQ(comparison.finish(), GetParam().report.empty());
        const std::string report = comparison.report();
        if (GetParam().report.empty()) {
            EXPECT_EQ(report, "");
            continue;
        }
        std::size_t from = 0;
        for (const std::string& part : GetParam().report) {
            const std::size_t at = report.find(part, from);
            // This is an ASSERT because the next search starts from `at`, which has no meaning
            // once a part is missing.
            ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in order in:\n" << report;
            // Searching on from the end of the last match enforces the order. Text between two
            // parts isn't checked, so a row pins down only what it spells out.
            from = at + part.size();
        }
    }
}

const std::string golden10 = trace(10);

INSTANTIATE_TEST_SUITE_P(
    Table, Parting,
    ::testing::Values(
        PartCase{"TheSame", golden10, golden10, {}},
        PartCase{"ATickDiffers",
                 golden10,
                 replaced(golden10, "\"tick\":1064", "\"tick\":1065"),
                 {"at line 14, in frame 4\n",
                  "before it, in both:\n    {\"ev\":\"wait\",\"frame\":3,\"ms\":0}\n"
                  "    {\"ev\":\"frame\",\"frame\":4}\n",
                  "the golden has:\n    {\"ev\":\"tick\",\"frame\":4,\"tick\":1064}\n"
                  "    {\"ev\":\"wait\",\"frame\":4,\"ms\":0}\n"
                  "    {\"ev\":\"frame\",\"frame\":5}\n",
                  "the run has:\n    {\"ev\":\"tick\",\"frame\":4,\"tick\":1065}\n"
                  "    {\"ev\":\"wait\",\"frame\":4,\"ms\":0}\n"}},
        PartCase{"TheFirstLineDiffers",
                 golden10,
                 replaced(golden10, "\"frame\",\"frame\":0}", "\"frame\",\"frame\":9}"),
                 {"at line 1, in frame 0\nthe golden has:\n    {\"ev\":\"frame\",\"frame\":0}\n"}},
        PartCase{"ALineIsMissing",
                 golden10,
                 replaced(golden10, "{\"ev\":\"wait\",\"frame\":6,\"ms\":0}\n", ""),
                 {"at line 21, in frame 6\n", "the golden has:\n    {\"ev\":\"wait\",\"frame\":6",
                  "the run has:\n    {\"ev\":\"frame\",\"frame\":7}\n"}},
        PartCase{"TheRunStopsShort",
                 golden10,
                 trace(8),
                 {"at line 25, in frame 8\n", "    {\"ev\":\"wait\",\"frame\":7,\"ms\":0}\n",
                  "the golden has:\n    {\"ev\":\"frame\",\"frame\":8}\n", "the run ends there\n"}},
        PartCase{"TheRunGoesOn",
                 trace(8),
                 golden10,
                 {"at line 25, in frame 8\n", "the golden ends there\n",
                  "the run has:\n    {\"ev\":\"frame\",\"frame\":8}\n"}}),
    CaseName());

// A run that has parted from its golden need not be played to its end.
TEST(Comparison, IsSettledOnceTheLinesAfterTheDifferenceAreIn) {
    const std::string run = replaced(golden10, "\"tick\":1000", "\"tick\":999");
    golden::TextSource source(golden10);
    golden::Comparison comparison(source, 3);
    const std::size_t cut = run.find("\"frame\":1}");
    comparison.write(run.data(), cut);
    EXPECT_FALSE(comparison.settled()) << "three lines after the difference are not all in yet";
    comparison.write(run.data() + cut, run.size() - cut);
    EXPECT_TRUE(comparison.settled());
    // Having parted is final: the equal lines that follow the difference don't make the comparison
    // succeed.
    EXPECT_FALSE(comparison.finish());
}

// ---- goldens in xz files

class XzGolden : public ::testing::Test {
  protected:
    const TestFolder folder{"golden"};
    // This refers into `folder`, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const std::filesystem::path& dir = folder.path;

    // `text` compressed as xz -9 would, written to `name`; `cut` bytes dropped from its end.
    std::string write(const std::string& name, const std::string& text, std::size_t cut = 0) {
        // The bound is the largest size the compressed text can take, so the encoder can't run out
        // of room. `size` is where it starts writing and, afterwards, the number of bytes it
        // wrote.
        std::vector<std::uint8_t> xz(lzma_stream_buffer_bound(text.size()));
        std::size_t size = 0;
        EXPECT_EQ(lzma_easy_buffer_encode(9, LZMA_CHECK_CRC64, nullptr,
                                          reinterpret_cast<const std::uint8_t*>(text.data()),
                                          text.size(), xz.data(), &size, xz.size()),
                  LZMA_OK);
        std::string path = dir / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the caller opens it by the returned path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(xz.data()), static_cast<long>(size - cut));
        return path;
    }
};

TEST_F(XzGolden, ReadsBackWhatWasCompressed) {
    const std::string text = trace(5000);  // several of the reader's buffers
    golden::XzFile file(write("trace.jsonl.xz", text));
    golden::Comparison comparison(file);
    comparison.write(text.data(), text.size());
    EXPECT_TRUE(comparison.finish()) << comparison.report();
}

TEST_F(XzGolden, ACutFileOrNoneFailsNamingIt) {
    const std::string cut = write("cut.jsonl.xz", trace(100), 20);
    // Opening the cut file must succeed, since nothing is decompressed yet; the damage shows only
    // in read().
    golden::XzFile file(cut);
    // More room than the text of 100 frames needs, so a single read() is asked for everything and
    // has to meet the cut end.
    std::vector<char> buffer(1 << 20);
    EXPECT_THAT([&] { file.read(buffer.data(), buffer.size()); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(cut + ": not a whole xz")));
    const std::string missing = dir / "missing.jsonl.xz";
    EXPECT_THAT(
        [&] { golden::XzFile none(missing); },
        ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(missing + ": cannot be opened")));
}

}  // namespace
