// Drives the real brelo-cli binary the way a shell user does.
#include "model/edit_state.h"
#include "model/edit_state_json.h"
#include "model/preset_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Outcome of one CLI run: the exit status plus everything written to stdout and stderr.
struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs BRELO_CLI through the shell, feeding stdinText from a temp file and redirecting stderr to
// another. Stdout is read from the pipe. args goes through the shell's word splitting as written.
CliRun run(const std::string& args, const std::string& stdinText = "")
{
    const auto dir = std::filesystem::temp_directory_path();
    // Each test runs as its own process, several at once: names carry the process id.
    const std::string tag = std::to_string(::getpid());
    const auto in = dir / ("brelo-cli-test-stdin-" + tag);
    const auto err = dir / ("brelo-cli-test-stderr-" + tag);
    // The temporary stream is destroyed at the end of the statement, so the input file is complete
    // before the child starts.
    std::ofstream(in) << stdinText;
    const std::string command = std::string(BRELO_CLI) + " " + args + " < " + in.string() + " 2> " + err.string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (const auto n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // WEXITSTATUS takes the exit code out of pclose's wait status. Stderr is read only after the
    // process has exited, so it is complete.
    return {WEXITSTATUS(status), out, readAll(err)};
}

// Writes into the temp folder under a fixed name, replacing any earlier file of that name.
std::string writeTemp(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(Cli, NormalizeOfAnEmptyObjectPrintsTheDefaultEdit)
{
    // An empty object normalises to the whole default edit.
    const CliRun r = run("state normalize -", "{}");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, brelo::presetFileText(brelo::defaultEditState()) + "\n");
}

TEST(Cli, SummaryFollowsTheLanguageOption)
{
    const std::string edit = R"({"basic":{"exposure":0.5},"layers":[{"kind":"curves"},{"kind":"levels"}]})";
    // The edit has two layers and one changed basic field, so the summary names both.
    EXPECT_EQ(run("state summary --lang en", edit).out, "2 adjustment layers · Basic\n");
    EXPECT_EQ(run("state summary --lang zh", edit).out, "2 个调整图层 · 基础调整\n");
}

TEST(Cli, LooksShowPrintsWarmFilmWithItsLayersAndBasicValues)
{
    const CliRun r = run("looks show warmFilm --lang en");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["layers"].size(), 2u);
    EXPECT_EQ(json["layers"][0]["name"], "Faded Blacks");
    EXPECT_EQ(json["layers"][1]["kind"], "colorGrading");
    int changed = 0;
    // Counts basic fields away from their resting value. This test takes grainSize to rest at 25
    // and every other field at 0.
    for (const auto& [key, value] : json["basic"].items()) changed += value != (key == "grainSize" ? 25 : 0);
    EXPECT_EQ(changed, 8);
    EXPECT_EQ(json["basic"]["temperature"], 18);
}

TEST(Cli, LooksListsSixInTheChosenLanguage)
{
    const CliRun r = run("looks --lang zh");
    EXPECT_EQ(r.exitCode, 0);
    // rfind(x, 0) == 0 means the output starts with x, so warmFilm is listed first.
    EXPECT_EQ(r.out.rfind("warmFilm\t暖调胶片\t褪黑、暖高光、轻颗粒\n", 0), 0u) << r.out;
    // One line per look, six in all.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);
}

TEST(Cli, CubeInfoReportsSizeAndDomainOrTheReason)
{
    // A size-2 cube needs 2 × 2 × 2 = 8 entries, and all eight are given.
    const auto good = writeTemp("brelo-cli-good.cube", "LUT_3D_SIZE 2\nDOMAIN_MAX 2 2 2\n"
                                                       "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
    const CliRun ok = run("cube info " + good);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "size: 2\ndomain min: 0 0 0\ndomain max: 2 2 2\n");

    const auto bad = writeTemp("brelo-cli-bad.cube", "LUT_1D_SIZE 4\n0 0 0\n");
    const CliRun fail = run("cube info " + bad);
    EXPECT_EQ(fail.exitCode, 1);
    // A 1D LUT is refused as an input failure (exit 1), not a calling mistake.
    EXPECT_NE(fail.err.find("not a 3D LUT"), std::string::npos) << fail.err;
}

TEST(Cli, ErrorsGoToStderrWithNonZeroExit)
{
    struct Case {
        std::string args, stdinText;
        int code;
        std::string message;
    };
    // Usage mistakes expect exit 2 and failures exit 1. In every case stdout stays empty and the
    // message goes to stderr.
    const Case cases[] = {
        {"state normalize -", "not json", 1, "not valid JSON"},
        {"state normalize /no/such/file.json", "", 1, "Could not read \"/no/such/file.json\""},
        {"state frobnicate", "", 2, "unknown subcommand"},
        {"looks show nosuchlook", "", 1, "no look \"nosuchlook\""},
        {"looks --lang fr", "", 2, "--lang takes en or zh"},
        {"nosuchcommand", "", 2, "unknown command"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args, c.stdinText);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}

// Needs the shared test media.
TEST(Cli, InfoReportsEachBadFileAndStillProcessesTheOthers)
{
    const std::string media = BRELO_MEDIA_DIR;
    const auto text = writeTemp("brelo-cli-text.jpg", "not a photo");
    std::ifstream jpeg(media + "/landscape-12mp-mountain-sunset.jpg", std::ios::binary);
    const std::string jpegBytes{std::istreambuf_iterator<char>(jpeg), std::istreambuf_iterator<char>()};
    // Keeping a third of the JPEG and a fifth of the raw file produces truncated files.
    const auto cutJpeg = writeTemp("brelo-cli-cut.jpg", jpegBytes.substr(0, jpegBytes.size() / 3));
    std::ifstream raw(media + "/radio-tower-forest-8mp.cr2", std::ios::binary);
    const std::string rawBytes{std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()};
    const auto cutRaw = writeTemp("brelo-cli-cut.cr2", rawBytes.substr(0, rawBytes.size() / 5));
    const auto unknown = writeTemp("brelo-cli-photo.xyz", "??");

    // Five bad paths come before the one good TIFF. Exit 1 reports the failures, while the TIFF
    // still appears in stdout.
    const CliRun r = run("info /no/such.jpg " + text + " " + cutJpeg + " " + cutRaw + " " + unknown + " " + media +
                         "/window-hibiscus-lzw.tif");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("window-hibiscus-lzw.tif\tstandard\t768x512\tpreview 768x512"), std::string::npos) << r.out;
    for (const std::string& bad : {std::string("/no/such.jpg"), text, cutJpeg, cutRaw, unknown})
        EXPECT_NE(r.err.find("info: " + bad + ": "), std::string::npos) << bad << "\n" << r.err;
    // At least one of the cut files must be reported as truncated.
    EXPECT_NE(r.err.find("truncated"), std::string::npos) << r.err;
}

// Needs the shared test media and the GPU (llvmpipe).
TEST(Cli, AnalyzePrintsEveryAnalysisMember)
{
    const auto grey = writeTemp("brelo-cli-grey.json", R"({"basic":{"saturation":-100}})");
    // The preset sets saturation to -100, so the analysed render should come out grey.
    const CliRun r = run("analyze " + std::string(BRELO_MEDIA_DIR) + "/window-hibiscus-lzw.tif --preset " + grey);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    for (const char* key :
         {"file_name", "source", "width", "height", "clip_low_ratio", "clip_high_ratio", "histogram_luma_16bins",
          "histogram_red_16bins", "histogram_green_16bins", "histogram_blue_16bins", "rgb_mean", "saturation_mean",
          "color_cast_hint", "near_black_ratio", "near_white_ratio", "luma_p05", "luma_p95", "contrast_spread",
          "shadows", "midtones", "highlights", "ycbcr_mean", "ycbcr_std"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["width"], 768);
    EXPECT_LT(json["saturation_mean"].get<double>(), 0.02); // the edit makes it grey

    // --source original analyses the photo without the edit: its saturation stays above 0.1 and it
    // has no ycbcr_mean member.
    const auto original = nlohmann::json::parse(run("analyze " + std::string(BRELO_MEDIA_DIR) +
                                                    "/window-hibiscus-lzw.tif --preset " + grey + " --source original").out);
    EXPECT_EQ(original["source"], "original");
    EXPECT_GT(original["saturation_mean"].get<double>(), 0.1);
    EXPECT_FALSE(original.contains("ycbcr_mean"));
}

std::filesystem::path freshDir(const std::string& name)
{
    // Leftovers from earlier runs are removed, so file counts start at zero.
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::size_t filesIn(const std::filesystem::path& dir)
{
    // Counts entries directly inside dir, without recursing.
    return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
}

// Needs the shared test media; nothing below gets as far as rendering.
TEST(Cli, ExportLutAndPreviewRefuseBadArgumentsBeforeAnyWork)
{
    const std::string photo = std::string(BRELO_MEDIA_DIR) + "/window-hibiscus-lzw.tif";
    const auto dir = freshDir("brelo-cli-refusals");
    const std::string out = " -o " + (dir / "x.jpg").string();
    const auto notJson = writeTemp("brelo-cli-bad-preset.json", "{not json");
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Each case fails during argument or destination checks, before any render.
    const Case cases[] = {
        {"export " + photo + " --preset /no/such/preset.json" + out, 1, "Couldn't read the preset \"/no/such/preset.json\""},
        {"export " + photo + " --preset " + notJson + out, 1, "Couldn't read the preset"},
        {"export " + photo + " -d /no/such/folder", 1, "The output folder \"/no/such/folder\" does not exist"},
        {"export " + photo + " -o /no/such/folder/x.jpg", 1, "The output folder \"/no/such/folder\" does not exist"},
        {"export " + photo + " -d /proc/sys", 1, "/proc/sys"}, // read-only even for root
        {"export " + photo + " --look nosuchlook" + out, 1, "no look \"nosuchlook\""},
        {"export " + photo + " --format gif" + out, 2, "--format takes jpeg, webp, png or tiff"},
        {"export " + photo + " --quality 101" + out, 2, "--quality takes a whole number from 50 to 100"},
        {"export " + photo + " --max-side 0" + out, 2, "--max-side takes a whole number from 1"},
        {"export " + photo + " --max-side 12px" + out, 2, "not \"12px\""},
        {"export " + photo + " " + photo + out, 2, "-o takes one INPUT"},
        {"export " + photo, 2, "give either -o FILE or -d DIR"},
        {"export" + out, 2, "needs at least one INPUT"},
        {"lut --size 1" + out, 2, "--size takes a whole number from 2"},
        {"lut", 2, "needs -o FILE"},
        {"lut -o /no/such/folder/x.cube", 1, "does not exist"},
        {"preview" + out, 2, "expects exactly one INPUT"},
        {"preview /no/such.jpg" + out, 1, "Could not read \"/no/such.jpg\""},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // No refusal leaves a file behind in the output folder.
    EXPECT_EQ(filesIn(dir), 0u);
}

std::string cutCopy(const std::string& mediaName, const std::string& tempName)
{
    std::ifstream file(std::string(BRELO_MEDIA_DIR) + "/" + mediaName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Keeps the first third of the media file, which makes it truncated.
    return writeTemp(tempName, bytes.substr(0, bytes.size() / 3));
}

// Needs the shared test media and the GPU (llvmpipe).
TEST(Cli, ExportWritesEachGoodPhotoReportsEachBadOneAndNamesRepeatsApart)
{
    const std::string photo = std::string(BRELO_MEDIA_DIR) + "/window-hibiscus-lzw.tif"; // 768 × 512
    const auto cut = cutCopy("landscape-12mp-mountain-sunset.jpg", "brelo-cli-cut-export.jpg");
    const auto dir = freshDir("brelo-cli-export");
    // The same photo is given twice, with a truncated one between them. The trailing slash on -d
    // is accepted.
    const CliRun r = run("export " + photo + " " + cut + " " + photo + " --look warmFilm --format png --max-side 500 -d " +
                         dir.string() + "/");
    EXPECT_EQ(r.exitCode, 1);
    const std::string first = (dir / "window-hibiscus-lzw-Brelo.png").string();
    // The second output of the same base name gets a "-2" suffix instead of overwriting the first.
    const std::string second = (dir / "window-hibiscus-lzw-Brelo-2.png").string();
    EXPECT_EQ(r.out, first + "\n" + second + "\n");
    EXPECT_NE(r.err.find("export: " + cut + ": "), std::string::npos) << r.err;
    // Only the two good exports exist, so the failed photo left no partial file.
    EXPECT_EQ(filesIn(dir), 2u) << "nothing of the failed photo is left";
    const CliRun info = run("info " + first + " " + second);
    EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 2);
    // 768 × 512 fitted into 500 gives 500 × 512·500/768 = 500 × 333.3, reported as 333.
    EXPECT_NE(info.out.find("\t500x333\t"), std::string::npos) << info.out;
}

// Needs the shared test media and the GPU (llvmpipe).
TEST(Cli, ExportOfARawPhotoAsTiffIs16BitRgbOfTheLimitedSize)
{
    const auto dir = freshDir("brelo-cli-export-raw");
    const std::string out = (dir / "tower.tiff").string();
    const CliRun r = run("export " + std::string(BRELO_MEDIA_DIR) + "/radio-tower-forest-8mp.cr2 --format tiff --max-side 800 -o " + out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    FILE* pipe = popen(("tiffinfo " + out + " 2>&1").c_str(), "r");
    std::string info;
    std::array<char, 4096> buffer{};
    while (const auto n = fread(buffer.data(), 1, buffer.size(), pipe)) info.append(buffer.data(), n);
    pclose(pipe);
    // The raw's long side is limited to 800; this test expects 800 × 533.
    EXPECT_NE(info.find("Image Width: 800 Image Length: 533"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
    EXPECT_NE(info.find("RGB color"), std::string::npos) << info;
}

// Needs the shared test media.
TEST(Cli, AFailedExportLeavesTheFileItWouldHaveReplaced)
{
    const auto dir = freshDir("brelo-cli-export-kept");
    const std::string target = (dir / "kept.jpg").string();
    // A file already sits where the export would go.
    std::ofstream(target) << "the earlier export";
    const CliRun r = run("export " + cutCopy("landscape-12mp-mountain-sunset.jpg", "brelo-cli-cut-kept.jpg") + " -o " + target);
    EXPECT_EQ(r.exitCode, 1);
    // The failed export leaves the earlier content untouched and adds no other file.
    EXPECT_EQ(readAll(target), "the earlier export");
    EXPECT_EQ(filesIn(dir), 1u);
}

// Needs the GPU (llvmpipe).
TEST(Cli, LutOfTheUneditedStateIsTheIdentityRedFastest)
{
    const auto dir = freshDir("brelo-cli-lut");
    const std::string out = (dir / "plain.cube").string();
    const CliRun r = run("lut --size 2 -o " + out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = readAll(out);
    // 2 × 2 × 2 = 8 data lines, with the remaining newlines in the header.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
    EXPECT_NE(text.find("TITLE \"plain\"\nLUT_3D_SIZE 2\n"), std::string::npos) << text;
    // Red varies fastest: the entry after black is 1 0 0.
    EXPECT_NE(text.find("\n0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"), std::string::npos) << text;
    // "1.000000 1.000000 1.000000\n" is 3 × 8 digits, 2 spaces and a newline, 27 characters, and
    // ends the file as white.
    EXPECT_EQ(text.substr(text.size() - 27), "1.000000 1.000000 1.000000\n");
}

// Needs the shared test media and the GPU (llvmpipe).
TEST(Cli, PreviewWritesTheAgentJpegAtTheAskedSize)
{
    const auto dir = freshDir("brelo-cli-preview");
    const std::string out = (dir / "p.jpg").string();
    const CliRun r = run("preview " + std::string(BRELO_MEDIA_DIR) + "/window-hibiscus-lzw.tif --look warmFilm --max-side 300 -o " + out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 768 × 512 fitted into 300 gives 300 × 200.
    EXPECT_EQ(r.out, out + "\t300x200\n");
    EXPECT_NE(run("info " + out).out.find("\t300x200\t"), std::string::npos);
}

TEST(Cli, EveryCommandHasHelp)
{
    // Top-level help and each command's --help must exit 0 and print usage on stdout.
    for (const char* command : {"--help", "state --help", "looks --help", "cube --help", "info --help", "analyze --help",
                                "export --help", "lut --help", "preview --help"}) {
        const CliRun r = run(command);
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << command;
    }
}

} // namespace
