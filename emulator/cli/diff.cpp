#include "cli/diff.h"

#include <cerrno>
#include <memory>

#include "cli/compression.h"
#include "cli/inputs.h"
#include "cli/trace_input.h"
#include "record/trace_comparison.h"

namespace emu {

namespace {

struct DiffRequest {
    std::string first{}, second{};
    std::uint32_t context = 3;
};

// The most events shown around a difference: a report to read, and memory that stays flat.
constexpr std::uint32_t mostContext = 1000;

// What is read of the second trace at once.
constexpr std::size_t readPieceSize = 1 << 18;

// The line that closes a report of a trace read without a check: damage to it can't be told from
// a difference, which the report says rather than leave it to the exit status.
std::string uncheckedNote(const std::string& path, const TraceInput& trace) {
    if (!trace.unchecked()) return "";
    return inputName(path) + ": read unchecked: its " +
           std::string(compressionNames[static_cast<std::size_t>(trace.compression())].name) +
           " data carries no check of its content, so damage to it would read as a difference\n";
}

int diffTraces(const DiffRequest& request, std::ostream& out, std::ostream& err) {
    if (request.first == "-" && request.second == "-")
        throw UsageError("A and B are both standard input; give one of them a file");
    TraceInput first(request.first), second(request.second);
    TraceComparison comparison(first, request.context);
    const std::unique_ptr<char[]> piece = std::make_unique<char[]>(readPieceSize);
    while (!comparison.settled()) {
        const std::size_t n = second.read(piece.get(), readPieceSize);
        if (n == 0) break;
        comparison.write(piece.get(), n);
    }
    const bool same = comparison.finish();
    // a difference may be damage, which each stream's check, at its end, tells
    if (!same) {
        first.verifyToEnd();
        second.verifyToEnd();
    }

    errno = 0;
    if (same)
        out << inputName(request.first) << " and " << inputName(request.second) << ": the same "
            << comparison.sameEvents() << (comparison.sameEvents() == 1 ? " event\n" : " events\n");
    else
        out << comparison.report(inputName(request.first), inputName(request.second))
            << uncheckedNote(request.first, first) << uncheckedNote(request.second, second);
    out.flush();
    // 1 says they differ: a report that can't be written says nothing of them
    if (!out) return failedStandardOutput(err, errno, 2);
    return same ? 0 : 1;
}

}  // namespace

Command declareDiff() {
    using R = DiffRequest;
    using V = OptionValue;
    return command<DiffRequest>({
        .name = "diff",
        .help = "compares two traces, plain or compressed, to the first event at which they part",
        .options =
            {
                {.name = "A",
                 .help = "a trace: JSON Lines, or compressed with " + builtNames() +
                         ", as its first bytes tell; - is standard input",
                 .read = [](R& r, const V& v) { r.first = v.text(); }},
                {.name = "B",
                 .help = "the trace to hold to A, the same way",
                 .read = [](R& r, const V& v) { r.second = v.text(); }},
                {.name = "--context",
                 .value = "N",
                 .help = "the events shown before the difference, and after it on each side, up "
                         "to " +
                         std::to_string(mostContext),
                 .byDefault = "3",
                 .read = [](R& r,
                            const V& v) { r.context = v.number<std::uint32_t>(0, mostContext); }},
            },
        .run = diffTraces,
    });
}

}  // namespace emu
