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

namespace {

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

CliRun run(const std::string& args, const std::string& stdinText = "")
{
    const auto dir = std::filesystem::temp_directory_path();
    const auto in = dir / "brelo-cli-test-stdin";
    const auto err = dir / "brelo-cli-test-stderr";
    std::ofstream(in) << stdinText;
    const std::string command = std::string(BRELO_CLI) + " " + args + " < " + in.string() + " 2> " + err.string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (const auto n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), out, readAll(err)};
}

std::string writeTemp(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(Cli, NormalizeOfAnEmptyObjectPrintsTheDefaultEdit)
{
    const CliRun r = run("state normalize -", "{}");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, brelo::presetFileText(brelo::defaultEditState()) + "\n");
}

TEST(Cli, SummaryFollowsTheLanguageOption)
{
    const std::string edit = R"({"basic":{"exposure":0.5},"layers":[{"kind":"curves"},{"kind":"levels"}]})";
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
    for (const auto& [key, value] : json["basic"].items()) changed += value != (key == "grainSize" ? 25 : 0);
    EXPECT_EQ(changed, 8);
    EXPECT_EQ(json["basic"]["temperature"], 18);
}

TEST(Cli, LooksListsSixInTheChosenLanguage)
{
    const CliRun r = run("looks --lang zh");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("warmFilm\t暖调胶片\t褪黑、暖高光、轻颗粒\n", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);
}

TEST(Cli, CubeInfoReportsSizeAndDomainOrTheReason)
{
    const auto good = writeTemp("brelo-cli-good.cube", "LUT_3D_SIZE 2\nDOMAIN_MAX 2 2 2\n"
                                                       "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
    const CliRun ok = run("cube info " + good);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "size: 2\ndomain min: 0 0 0\ndomain max: 2 2 2\n");

    const auto bad = writeTemp("brelo-cli-bad.cube", "LUT_1D_SIZE 4\n0 0 0\n");
    const CliRun fail = run("cube info " + bad);
    EXPECT_EQ(fail.exitCode, 1);
    EXPECT_NE(fail.err.find("not a 3D LUT"), std::string::npos) << fail.err;
}

TEST(Cli, ErrorsGoToStderrWithNonZeroExit)
{
    struct Case {
        std::string args, stdinText;
        int code;
        std::string message;
    };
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
    const auto cutJpeg = writeTemp("brelo-cli-cut.jpg", jpegBytes.substr(0, jpegBytes.size() / 3));
    std::ifstream raw(media + "/radio-tower-forest-8mp.cr2", std::ios::binary);
    const std::string rawBytes{std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()};
    const auto cutRaw = writeTemp("brelo-cli-cut.cr2", rawBytes.substr(0, rawBytes.size() / 5));
    const auto unknown = writeTemp("brelo-cli-photo.xyz", "??");

    const CliRun r = run("info /no/such.jpg " + text + " " + cutJpeg + " " + cutRaw + " " + unknown + " " + media +
                         "/window-hibiscus-lzw.tif");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("window-hibiscus-lzw.tif\tstandard\t768x512\tpreview 768x512"), std::string::npos) << r.out;
    for (const std::string& bad : {std::string("/no/such.jpg"), text, cutJpeg, cutRaw, unknown})
        EXPECT_NE(r.err.find("info: " + bad + ": "), std::string::npos) << bad << "\n" << r.err;
    EXPECT_NE(r.err.find("truncated"), std::string::npos) << r.err;
}

// Needs the shared test media and the GPU (llvmpipe).
TEST(Cli, AnalyzePrintsEveryAnalysisMember)
{
    const auto grey = writeTemp("brelo-cli-grey.json", R"({"basic":{"saturation":-100}})");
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

    const auto original = nlohmann::json::parse(run("analyze " + std::string(BRELO_MEDIA_DIR) +
                                                    "/window-hibiscus-lzw.tif --preset " + grey + " --source original").out);
    EXPECT_EQ(original["source"], "original");
    EXPECT_GT(original["saturation_mean"].get<double>(), 0.1);
    EXPECT_FALSE(original.contains("ycbcr_mean"));
}

TEST(Cli, EveryCommandHasHelp)
{
    for (const char* command : {"--help", "state --help", "looks --help", "cube --help", "info --help", "analyze --help"}) {
        const CliRun r = run(command);
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << command;
    }
}

} // namespace
