/*
 * Turns the text of the run command's options into a RunRequest and refuses requests that can't be
 * run. runOptions builds the table, where an entry pairs its help with a read function that stores
 * one value in the request; the helpers before it parse that value and refuse a bad one through
 * OptionValue. Rules that depend on several options wait for checkRequest, because the options may
 * come in any order. runScenario calls it first, before the scenario is read or an output is
 * opened, and it reports by throwing UsageError.
 */
#include "cli/run_request.h"

#include <string_view>
#include <type_traits>

#include "cli/compression.h"
#include "cli/device_names.h"
#include "picture/picture.h"
#include "record/limits.h"

namespace emu {

namespace {

// ---- how each value is read

constexpr std::string_view standardStreams = "; - is standard output";

// A path given to an option: one that names a file, not a device of the system.
std::string filePath(const OptionValue& value, std::string path) {
    if (path.empty()) value.fail("the path is empty");
    // An empty reason means the path is accepted; otherwise the reason itself is the message.
    if (const std::string why = deviceRefusal(path); !why.empty()) value.failAsGiven(why);
    return path;
}

// frame,native,key,tick,wait: the kinds a trace may be cut to; a fault is always traced
std::string tracedKinds() {
    // Built from eventKindNames, so the help and the refusals follow the table. The index is cast
    // to EventKind, so the names must stand in the order of the enum.
    std::string names;
    for (std::size_t k = 0; k < std::size(eventKindNames); ++k) {
        if (static_cast<EventKind>(k) == EventKind::fault) continue;
        if (!names.empty()) names += ',';
        names += eventKindNames[k];
    }
    return names;
}

// The mask starts with the fault bit, so no list can drop faults. For "key,tick" the first turn
// takes "key" and leaves "tick"; the second finds no comma, adds its bit and returns. A name given
// twice sets the same bit again. An empty item, as in "key,,tick" or after a trailing comma,
// matches no kind and is refused as unknown.
std::uint32_t eventMask(const OptionValue& value) {
    std::uint32_t mask = eventBit(EventKind::fault);
    if (value.text() == "none") return mask;
    if (value.text() == "all") return allEvents;
    std::string_view rest = value.text();
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma the count is npos, and substr then takes all that is left.
        const std::string_view name = rest.substr(0, comma);
        if (name == eventKindNames[static_cast<std::size_t>(EventKind::fault)])
            value.fail("faults are always traced; LIST names the other kinds, of " + tracedKinds());
        // The whole text was compared with none and all before the loop, so meeting either here
        // means it was mixed with other items.
        if (name == "none")
            value.fail("none stands alone: it traces the faults alone, and takes no other kind");
        if (name == "all") value.fail("all stands alone: it traces every kind, and takes no other");
        std::size_t k = 0;
        while (k < std::size(eventKindNames) && eventKindNames[k] != name)
            ++k;
        // Has to come before the cast below: k equal to the table's size names no kind. The code
        // after relies on fail not returning.
        if (k == std::size(eventKindNames)) value.fail("unknown event kind " + quotedWord(name));
        mask |= eventBit(static_cast<EventKind>(k));
        if (comma == std::string_view::npos) return mask;
        rest = rest.substr(comma + 1);
    }
}

// Splits "1280x720" at index 4 into 1280 and 720. The size is stored whether or not it can be
// drawn; checkDrawn judges that later, and only when a picture or an animation is asked for.
void readScreen(RunRequest& request, const OptionValue& value) {
    const std::string_view text = value.text();
    // The search starts at index 1, so the width's text is never empty: "x720" has no x after its
    // first character and is refused as not being WxH.
    const std::size_t x = text.find('x', 1);
    if (x == std::string_view::npos) value.fail("expected WxH, got " + quotedWord(text));
    request.options.screenWidth = value.number<std::int32_t>(text.substr(0, x));
    request.options.screenHeight = value.number<std::int32_t>(text.substr(x + 1));
}

// A hostile answer: a number the game answers with, or a flag that makes it answer badly.
template <auto answer>
void readAnswer(RunRequest& request, const OptionValue& value) {
    // The template argument is a pointer to a member of the answers, so one function serves
    // options of different types. decltype of this name is a reference type, hence the
    // remove_reference before each use. A field that isn't a bool must have a value_type, which is
    // the type its number is read as.
    auto& field = request.options.answers.*answer;
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, bool>)
        field = true;
    else
        field = value.number<typename std::remove_reference_t<decltype(field)>::value_type>();
}

// The file of a trace or the world: compressed as written when its name ends in a suffix this
// host writes, in any case.
std::string outputPath(const OptionValue& value, std::string_view what) {
    // The path is checked before its suffix, so an empty name or a device is refused as such,
    // whatever compression the name would ask for.
    std::string path = filePath(value, value.text());
    const Compression c = compressionOfName(path);
    if (!compressionBuilt(c)) {
        // The Compression value indexes compressionNames, so the table and the enum must keep the
        // same order.
        const CompressionName& name = compressionNames[static_cast<std::size_t>(c)];
        value.failAsGiven("this host writes no " + std::string(name.name) + " " +
                          std::string(what) + "; the Linux host does" +
                          (builtSuffixes().empty() ? "" : ", and this one " + builtSuffixes()));
    }
    return path;
}

// Where no compressor is built the clause about suffixes is left out, so the help offers no suffix
// that outputPath would refuse.
std::string outputHelp(const std::string& what) {
    std::string help = what;
    if (!builtSuffixes().empty()) help += ", compressed when FILE ends in " + builtSuffixes();
    return help + std::string(standardStreams);
}

// The file of a picture or an animation, which is never compressed: a name that asks for it is
// refused.
std::string picturePath(const OptionValue& value, std::string path, std::string_view format) {
    // Checked here because the output is later opened by its name alone: Outputs puts an encoder
    // on any file whose suffix asks for one, pictures included.
    const Compression c = compressionOfName(path);
    if (c != Compression::none)
        value.failAsGiven(
            std::string(format) + " is written as it is, never compressed; give a name that " +
            "doesn't end in " + std::string(compressionNames[static_cast<std::size_t>(c)].suffix));
    return filePath(value, std::move(path));
}

// Splits at the first dash: "500-2000" gives FROM 500 and TO 2000. The text is kept as given
// beside the numbers.
SpanArg spanArg(const OptionValue& value) {
    const std::string& text = value.text();
    const std::size_t split = text.find('-');
    if (split == std::string::npos) value.fail("expected FROM-TO, got " + quotedWord(text));
    SpanArg arg{text, value.number<std::uint64_t>(std::string_view(text).substr(0, split)),
                value.number<std::uint64_t>(std::string_view(text).substr(split + 1))};
    // TraceStream hears a frame whose start is at or after FROM and before TO, so equal ends would
    // leave it no frame at all.
    if (arg.from >= arg.to) value.failAsGiven("FROM must be before TO");
    return arg;
}

PictureArg pictureArg(const OptionValue& value) {
    const std::string& text = value.text();
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size())
        value.fail("expected FILE@MS, got " + quotedWord(text));
    if (text.compare(0, at, "-") == 0) value.failAsGiven("a picture goes to a file, not to -");
    return {text, picturePath(value, text.substr(0, at), "a PNG"),
            value.number<std::uint64_t>(std::string_view(text).substr(at + 1))};
}

// For "run.gif@500-2000/3" the times are "500-2000/3", the span before the slash is "500-2000",
// and N is 3. The slash is looked for only after the last @, so slashes in the path don't count.
AnimationArg animationArg(const OptionValue& value) {
    const std::string& text = value.text();
    const std::size_t at = text.rfind('@');
    // With no @ the times are left empty, so no dash is found and the text is refused below.
    // Without this case at + 1 would wrap to 0 and the whole text would be taken for times.
    const std::string_view times =
        at == std::string::npos ? std::string_view() : std::string_view(text).substr(at + 1);
    const std::size_t slash = times.find('/');
    const std::string_view span = times.substr(0, slash);
    const std::size_t split = span.find('-');
    if (at == std::string::npos || at == 0 || split == std::string_view::npos)
        value.fail("expected FILE@FROM-TO or FILE@FROM-TO/N, got " + quotedWord(text));
    if (text.compare(0, at, "-") == 0) value.failAsGiven("an animation goes to a file, not to -");
    AnimationArg arg{text, picturePath(value, text.substr(0, at), "a GIF"),
                     value.number<std::uint64_t>(span.substr(0, split)),
                     value.number<std::uint64_t>(span.substr(split + 1))};
    // Without a slash, every keeps the value AnimationArg starts with.
    if (slash != std::string_view::npos)
        arg.every = value.number<std::uint64_t>(times.substr(slash + 1));
    // AnimationTake shows its last frame for TO minus the time that frame began, in unsigned
    // arithmetic; FROM before TO keeps that from wrapping.
    if (arg.from >= arg.to) value.failAsGiven("FROM must be before TO");
    // AnimationTake takes a frame number modulo this value, so zero must not get through.
    if (arg.every == 0) value.failAsGiven("/N takes every Nth frame, from 1");
    return arg;
}

std::string pluginHelp(bool linkedIn) {
    return linkedIn ? "for the Windows host, which loads the plug-in from FILE; this host has it "
                      "linked in and refuses the option"
                    : "loads the plug-in from FILE, retinue.asi; this host links none in";
}

// The 64-bit parameters take the 32-bit screen sides and the picture limits alike.
std::string size(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// What a picture option does, on a host that draws them; the option is repeatable.
std::string pictureHelp(const std::string& what) {
    // The text must begin with a verb, since it is read both on its own and after "on the Linux
    // host it".
    return picturesDrawn() ? what + "; repeatable"
                           : "refused: this host draws no pictures; on the Linux host it " + what;
}

}  // namespace

// ---- the table

std::vector<Option<RunRequest>> runOptions(const Plugin& linked) {
    using R = RunRequest;
    using V = OptionValue;
    // Supplies the defaults the help shows, so they follow Options. It is needed only while the
    // table is built: the values are copied into strings and the read functions capture nothing.
    const Options byDefault;
    return {
        {.name = "SCENARIO",
         .help = "the scenario file: keys at virtual times in ms, world lines, and its end; - is "
                 "standard input",
         .read = [](R& r, const V& v) { r.scenario = v.text(); }},
        {.name = "--plugin",
         .value = "FILE",
         .help = pluginHelp(linked.entry != nullptr),
         .read = [](R& r, const V& v) { r.plugin.file = filePath(v, v.text()); }},
        {.name = "--trace",
         .value = "FILE",
         .help = outputHelp("writes the trace to FILE as it runs, a JSON object an event"),
         .read = [](R& r, const V& v) { r.trace = outputPath(v, "traces"); }},
        {.name = "--span",
         .value = "FROM-TO",
         .help = "traces only the frames that start from FROM ms to before TO ms; the run before "
                 "FROM goes untraced",
         .read = [](R& r, const V& v) { r.span = spanArg(v); }},
        {.name = "--world",
         .value = "FILE",
         .help = outputHelp("writes the world at the end to FILE as JSON"),
         .read = [](R& r, const V& v) { r.world = outputPath(v, "worlds"); }},
        {.name = "--story",
         .value = "FILE",
         .help = outputHelp("writes the run to FILE as a person follows it, a line for each new "
                            "screen, each native that acts, each change of the world and each "
                            "fault, and last the trace's events and SHA-256"),
         .read = [](R& r, const V& v) { r.story = outputPath(v, "stories"); }},
        {.name = "--png",
         .value = "FILE@MS",
         .help = pictureHelp("draws the frame shown at MS ms to FILE as a PNG, on screens of "
                             "up to " +
                             std::to_string(limits::picturePixels.value) + " pixels and " +
                             std::to_string(largestPictureSide) + " a side"),
         .read = [](R& r, const V& v) { r.pictures.push_back(pictureArg(v)); },
         .repeatable = true},
        {.name = "--anim",
         .value = "FILE@FROM-TO[/N]",
         .help = pictureHelp("draws the frames shown from FROM to TO ms to FILE as a looping "
                             "GIF, each for its virtual time; /N takes every Nth frame; up to " +
                             std::to_string(limits::animationFrames.value) + " frames of " +
                             std::to_string(limits::animationPixels.value) + " pixels in all"),
         .read = [](R& r, const V& v) { r.animations.push_back(animationArg(v)); },
         .repeatable = true},
        {.name = "--show",
         .help = "prints each new screen of the menus, headed by its virtual time in ms",
         .read = [](R& r, const V&) { r.show = true; }},
        {.name = "--events",
         .value = "LIST",
         .help = "traces only the kinds in LIST, of " + tracedKinds() +
                 "; all is every kind; faults always, and alone with none",
         .byDefault = "all",
         .read = [](R& r, const V& v) { r.options.events = eventMask(v); }},
        {.name = "--start-tick",
         .value = "N",
         .help = "the tick count when the host starts",
         .byDefault = std::to_string(byDefault.startTick) + ", or the scenario's start-tick",
         .read =
             [](R& r, const V& v) {
                 r.options.startTick = v.number<std::uint32_t>();
                 // Needed because the number alone can't tell a default from the same value typed
                 // by the user. hostOptions lets the scenario's start tick replace this one only
                 // when the flag is false.
                 r.startTickGiven = true;
             }},
        {.name = "--frame-ms",
         .value = "N",
         .help = "the virtual length of a frame in ms",
         .byDefault = std::to_string(byDefault.frameMs),
         .read =
             [](R& r, const V& v) {
                 r.options.frameMs = v.number<std::uint32_t>();
                 // play runs frames until the host's elapsed time reaches the scenario's end, so
                 // each frame has to move time on.
                 if (r.options.frameMs == 0) v.fail("a frame lasts at least 1 ms");
             }},
        {.name = "--screen",
         .value = "WxH",
         .help = "the resolution the game reports; the menus are laid out for 1280x720 and "
                 "overlap at others",
         .byDefault = size(byDefault.screenWidth, byDefault.screenHeight),
         .read = readScreen},
        // ---- the host game answering badly
        {.name = "--line-count",
         .value = "N",
         .help = "the game answers N to every line count",
         .byDefault = "the lines the text takes",
         .read = readAnswer<&HostileAnswers::lineCount>},
        {.name = "--char-height",
         .value = "X",
         .help = "the game answers X to every character height; nan and inf too",
         .byDefault = "0.05 * scale * screen height",
         .read = readAnswer<&HostileAnswers::characterHeight>},
        {.name = "--create-ped",
         .value = "N",
         .help = "creating a ped answers handle N and makes nothing",
         .byDefault = "a new ped",
         .read = readAnswer<&HostileAnswers::createdPed>},
        {.name = "--add-blip",
         .value = "N",
         .help = "adding a blip answers handle N and makes nothing",
         .byDefault = "a new blip",
         .read = readAnswer<&HostileAnswers::addedBlip>},
        {.name = "--flaky-model-checks",
         .help = "the model checks say no at every third call",
         .read = readAnswer<&HostileAnswers::flakyModelChecks>},
    };
}

// ---- the checks of the whole

namespace {

bool drawable(std::int32_t side) {
    return side >= 1 && side <= largestPictureSide;
}

// A run that asks for no picture returns at once, so it may use a screen size that couldn't be
// drawn.
void checkDrawn(const char* option, bool asked, const Options& options) {
    if (!asked) return;
    if (!picturesDrawn())
        throw UsageError(std::string(option) +
                         ": this host draws no pictures; the Linux host draws them");
    // Comes before the product below: a negative side cast to an unsigned type would turn into a
    // huge number.
    if (!drawable(options.screenWidth) || !drawable(options.screenHeight))
        throw UsageError(std::string(option) + ": pictures are drawn at screens of " + size(1, 1) +
                         " to " + size(largestPictureSide, largestPictureSide) + ", not " +
                         size(options.screenWidth, options.screenHeight));
    // Each side is widened before multiplying, since 32 bits may not hold the product: 50000 by
    // 50000 is 2500000000, above the largest int32, 2147483647.
    const auto pixels = static_cast<std::uint64_t>(options.screenWidth) *
                        static_cast<std::uint64_t>(options.screenHeight);
    // A separate limit from the sides: two sides that each pass can still make too many pixels
    // together.
    if (pixels > limits::picturePixels.value)
        throw UsageError(std::string(option) + " at " +
                         size(options.screenWidth, options.screenHeight) + ": " +
                         refusal(limits::picturePixels));
}

}  // namespace

// Throws at the first rule broken, so one problem is reported at a time. Times that must fall
// within the scenario are left to checkTimes, since the scenario hasn't been read yet.
void checkRequest(const RunRequest& request) {
    // Either source will do: declareRun starts the request from the linked plug-in, and --plugin
    // fills in the file.
    if (request.plugin.file.empty() && request.plugin.entry == nullptr)
        throw UsageError("no plug-in is linked into this host: give --plugin FILE");
    if (request.span && !request.trace)
        throw UsageError("--span: it cuts the trace to a span; give --trace FILE too");
    // the story tells the natives the plug-in calls, from the events the host tells
    if (request.story && (request.options.events & eventBit(EventKind::native)) == 0)
        throw UsageError(
            "--story: it tells the natives the plug-in calls; give --events with "
            "native, or leave it out");
    // Both calls judge the same screen, so when both options are given and the size is bad, the
    // message names --png.
    checkDrawn("--png", !request.pictures.empty(), request.options);
    checkDrawn("--anim", !request.animations.empty(), request.options);
}

}  // namespace emu
