/*
 * Turns particle descriptions into running systems in a headless app and compares their particles,
 * textures, warnings and quads with values worked out by hand. Plist builds a description's text,
 * often from steadyEffect() with a few keys changed; the fixture writes it to a scratch folder,
 * creates a system from the file and adds it to the running scene. Particles move only as the app
 * steps its frames, so a test starts a system, steps, then reads the particles. Systems in one
 * test share the scene and the director, which is why loops that start several remove each one
 * before the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningLog.h"

namespace {

using namespace eng;
using testing_support::WarningLog;

// A 2x2 RGBA picture: red, green / blue, transparent white; base64 of the PNG
// bytes as they are, gzip-compressed and zlib-compressed.
constexpr const char* kPlainPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAE0lEQVR4nGP4z8DwHwyBNAgwAABIyQj4ccUx4AAAAABJRU"
    "5E"
    "rkJggg==";
constexpr const char* kGzipPng =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0kwgzMEGJIu28aoAKWFPF8eQijnJP84f+"
    "CDP02jCYcDA4HGS40fhUcMHQGkG"
    "T1c/l3VOCU0ATE14p0wAAAA=";
constexpr const char* kZlibPng =
    "eJzrDPBz5+WS4mJgYOD19HAJAtJMIMzBBiSLtvGqAClhTxfHkIo5yT/OH/"
    "ggz9NowmHAwOBxkuNH4VHDB0BpBk9XP5d1TglN"
    "AD/aEs4=";
// The first half of the gzip stream above.
constexpr const char* kTruncatedGzip =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0kwgzMEGJIu28aoAKWFPF8c=";
// Gzip of plain text.
constexpr const char* kGzipNotPng =
    "H4sIAAAAAAACA8tIzcnJVyjPL8pJ0VHIyy9RSFQoyEwuKS1KBQB86eveGgAAAA==";

// The length of one app step in seconds, as a float to match the particle arithmetic. The expected
// positions depend on it, because motion is summed frame by frame and differs slightly from the
// smooth curve.
constexpr float kFrame = static_cast<float>(testing_support::HeadlessApp::kFrame);

// The text of a particle designer file, built key by key.
class Plist {
public:
    // std::to_string writes plain digits with six decimals: 0.25 becomes 0.250000 and 1e30 is
    // written out in full, without an exponent. A value below half a millionth would turn into
    // zero.
    Plist& set(const std::string& key, double value) {
        return raw(key, "<real>" + std::to_string(value) + "</real>");
    }
    Plist& set(const std::string& key, const std::string& text) {
        return raw(key, "<string>" + text + "</string>");
    }
    // The value goes in as given, with no escaping, so a test can write an <integer> or text that
    // is no number at all. Setting a key again replaces its value, which is how tests override
    // what steadyEffect() set.
    Plist& raw(const std::string& key, const std::string& valueXml) {
        values_[key] = valueXml;
        return *this;
    }
    Plist& erase(const std::string& key) {
        values_.erase(key);
        return *this;
    }
    // The keys come out in the map's sorted order, each once, whatever the order of the calls that
    // set them.
    std::string text() const {
        std::string body;
        for (const auto& [key, value] : values_) body += "<key>" + key + "</key>" + value + "\n";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\"><dict>\n" +
               body + "</dict></plist>\n";
    }

private:
    // From key to the whole XML element, tags included, not just the bare value.
    std::map<std::string, std::string> values_;
};

// One particle at a time flying right at 100 points a second, with no
// randomness: each test adds what it looks at.
Plist steadyEffect() {
    // The rate of 1000 a second is there to fill the single slot on the first frame, so that a
    // particle's age is the number of frames stepped since the start. A life of 10 seconds keeps
    // that same particle alive through the short runs; a test that needs it to die or to share the
    // emitter sets its own life and count.
    return Plist()
        .set("maxParticles", 1)
        .set("emissionRate", 1000)
        .set("particleLifespan", 10)
        .set("duration", -1)
        .set("angle", 0)
        .set("speed", 100)
        .set("startParticleSize", 8)
        .set("emitterType", 0)
        .set("blendFuncSource", 770)
        .set("blendFuncDestination", 771)
        .set("textureImageData", std::string(kGzipPng));
}

// Keeps the quads of the latest frame only: beginFrame empties the list and endFrame leaves it
// alone, so a test can read it after stepping.
class RecordingRenderer : public Renderer {
public:
    void beginFrame(Size) override { quads.clear(); }
    void submitQuad(const QuadCommand& quad) override { quads.push_back(quad); }
    void endFrame() override {}
    std::vector<QuadCommand> quads;
};

// A running scene and a scratch folder for description files.
class ParticlesTest : public ::testing::Test {
protected:
    // The frame stepped here passes before a test adds its first system, so it never counts
    // towards a particle's age.
    ParticlesTest() {
        scene_ = eng::Scene::create();
        app_.director().runWithScene(scene_);
        app_.stepFrames(1);
    }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is returned. A name used twice overwrites the earlier file, and a folder
    // within the name has to exist already.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A system from `plist`, added to the running scene.
    ParticleSystem* start(const Plist& plist, const std::string& name = "effect.plist") {
        // A refused description gives null, which is passed on without touching the scene; callers
        // assert on it before use.
        ParticleSystem* system = ParticleSystem::create(write(name, plist.text()));
        if (system) scene_->addChild(system);
        return system;
    }
    // Takes the particle to have started with the description's own life, so it holds only for
    // effects without particleLifespanVariance.
    static float age(const ParticleSystem& system, const Particle& p) {
        return system.description().life - p.timeToLive;
    }

    testing_support::HeadlessApp app_;
    // A plain pointer that owns nothing; the scene itself is handed to the director in the
    // constructor.
    eng::Scene* scene_ = nullptr;
    testing_support::TempFolder dir_;
};

// Numbers are written both as <real> and as <integer>, and both kinds have to be accepted:
// gravityx 3.5 and gravityy -200 end up in one vector. A negative finishParticleSize must come
// through as negative instead of being refused or raised to zero.
TEST(ParticleDescriptionTest, ReadsADesignerFile) {
    const std::string text = Plist()
                                 .set("maxParticles", 250)
                                 .set("particleLifespan", 2)
                                 .set("particleLifespanVariance", 0.5)
                                 .set("duration", 1.5)
                                 .set("angle", 90)
                                 .set("angleVariance", 15)
                                 .raw("emitterType", "<integer>1</integer>")
                                 .set("maxRadius", 120)
                                 .set("minRadius", 10)
                                 .set("rotatePerSecond", 45)
                                 .raw("gravityx", "<real>3.5</real>")
                                 .raw("gravityy", "<integer>-200</integer>")
                                 .set("startColorRed", 1)
                                 .set("startColorGreen", 0.5)
                                 .set("startColorBlue", 0.25)
                                 .set("startColorAlpha", 1)
                                 .set("finishColorAlpha", 0)
                                 .set("startParticleSize", 32)
                                 .set("finishParticleSize", -1)
                                 .raw("blendFuncSource", "<integer>1</integer>")
                                 .raw("blendFuncDestination", "<integer>1</integer>")
                                 .set("textureFileName", std::string("star.png"))
                                 .raw("yCoordFlipped", "<integer>-1</integer>")
                                 .text();
    std::string error;
    const std::optional<ParticleDescription> d = parseParticleDescription(text, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->maxParticles, 250);
    EXPECT_FLOAT_EQ(d->life, 2);
    EXPECT_FLOAT_EQ(d->lifeVariance, 0.5f);
    EXPECT_FLOAT_EQ(d->duration, 1.5f);
    EXPECT_FLOAT_EQ(d->emissionRate, 125);  // no "emissionRate": maxParticles / particleLifespan
    EXPECT_EQ(d->emitterMode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(d->radiusMode.maxRadius, 120);
    EXPECT_FLOAT_EQ(d->radiusMode.minRadius, 10);
    EXPECT_FLOAT_EQ(d->radiusMode.rotatePerSecond, 45);
    EXPECT_EQ(d->gravityMode.gravity, Vec2(3.5f, -200));
    EXPECT_EQ(d->startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    // Channels the file leaves out follow the start colour.
    EXPECT_EQ(d->finishColor, (Color4F{1, 0.5f, 0.25f, 0}));
    EXPECT_FLOAT_EQ(d->startSize, 32);
    EXPECT_LT(d->finishSize, 0);
    EXPECT_EQ(d->blend, (BlendFunc{1, 1}));
    EXPECT_EQ(d->textureFileName, "star.png");
    EXPECT_TRUE(d->textureImage.empty());
    EXPECT_EQ(d->yCoordFlipped, -1);

    // A rate in the file wins over the derived one, which would be 1 particle / 10 seconds = 0.1
    // here.
    const std::optional<ParticleDescription> withRate =
        parseParticleDescription(Plist(steadyEffect()).set("emissionRate", 7).text(), error);
    ASSERT_TRUE(withRate) << error;
    EXPECT_FLOAT_EQ(withRate->emissionRate, 7);
}

TEST(ParticleDescriptionTest, DecodesEmbeddedPictures) {
    // No key says how the picture is packed, so the parser has to tell plain, gzip and zlib data
    // apart by the bytes. The three must give the same pixels.
    for (const char* data : {kPlainPng, kGzipPng, kZlibPng}) {
        SCOPED_TRACE(data);
        std::string error;
        const auto d =
            parseParticleDescription(steadyEffect().set("textureImageData", data).text(), error);
        ASSERT_TRUE(d) << error;
        const Image& image = d->textureImage;
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.height, 2);
        // The first three pixels are 3 x 4 = 12 bytes and are compared in full. Of the fourth only
        // the alpha is checked, at byte 3 x 4 + 3 = 15, since the colour of a transparent pixel
        // does not show.
        const std::vector<uint8_t> firstThree(image.rgba.begin(), image.rgba.begin() + 12);
        EXPECT_EQ(firstThree,
                  (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}));
        EXPECT_EQ(image.rgba[15], 0);  // the transparent pixel
    }
}

// Each text is tried twice: straight through the parser, which must give no value and a message,
// and from a file, where creating a system must give null and exactly one warning that names the
// file.
TEST_F(ParticlesTest, RejectsMissingAndMalformedDescriptionsWithOneWarning) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string keyWithoutValue =
        "<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key></dict>"
        "</plist>";
    // The entries built from steadyEffect() change a single key, so the refusal can only come from
    // that key. Some values are refused although they could be read: 1e30 is a finite number, and
    // "100" is refused for being a <string>. A maxParticles of 2e6 fails here, while 100000 is
    // accepted in the clamping test below, so the parser's own limit lies between the two.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"not XML", "maxParticles = 5 <<"},
        {"XML but no plist", "<html><body>5</body></html>"},
        {"plist holding an array", "<plist><array><real>5</real></array></plist>"},
        {"key without value", keyWithoutValue},
        {"missing maxParticles", steadyEffect().erase("maxParticles").text()},
        {"missing particleLifespan", steadyEffect().erase("particleLifespan").text()},
        {"zero maxParticles", steadyEffect().set("maxParticles", 0).text()},
        {"negative maxParticles", steadyEffect().set("maxParticles", -20).text()},
        {"huge maxParticles", steadyEffect().set("maxParticles", 2e6).text()},
        {"NaN angle", steadyEffect().raw("angle", "<real>nan</real>").text()},
        {"infinite speed", steadyEffect().raw("speed", "<real>inf</real>").text()},
        {"absurd speed", steadyEffect().set("speed", 1e30).text()},
        {"word for a number", steadyEffect().raw("speed", "<real>fast</real>").text()},
        {"string for a number", steadyEffect().set("speed", std::string("100")).text()},
        {"negative lifespan", steadyEffect().set("particleLifespan", -1).text()},
        {"negative emission rate", steadyEffect().set("emissionRate", -3).text()},
        {"unknown emitter type", steadyEffect().set("emitterType", 2).text()},
        {"unknown blend factor", steadyEffect().set("blendFuncSource", 12345).text()},
        {"bad base64", steadyEffect().set("textureImageData", std::string("@@@@")).text()},
        {"truncated gzip",
         steadyEffect().set("textureImageData", std::string(kTruncatedGzip)).text()},
        {"gzip of no picture",
         steadyEffect().set("textureImageData", std::string(kGzipNotPng)).text()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string error;
        EXPECT_FALSE(parseParticleDescription(cases[i].text, error));
        EXPECT_FALSE(error.empty());

        // The index gives each case a path of its own, so a warning that names the path must
        // belong to this case.
        const std::string path = write("bad" + std::to_string(i) + ".plist", cases[i].text);
        // Created after the direct parse, so the single line expected below comes from
        // ParticleSystem::create alone.
        WarningLog log;
        EXPECT_EQ(ParticleSystem::create(path), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    }

    WarningLog log;
    EXPECT_EQ(ParticleSystem::create("no_such_effect.plist"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no_such_effect.plist"), std::string::npos);
}

// Descriptions the parser accepts but no frame can carry: the count and the
// rate the system runs with are clamped, with one warning.
TEST_F(ParticlesTest, ClampsWhatAFrameCannotCarryWithOneWarning) {
    // Without an emissionRate the rate is maxParticles / particleLifespan, which has no finite
    // value for a lifespan of 0, so the first case also covers that division. The last case asks
    // for a modest rate of 100, so there it is the count alone that has to bring the warning.
    const std::pair<const char*, Plist> cases[] = {
        {"lifespan 0 refills every slot each frame", steadyEffect()
                                                         .set("maxParticles", 100000)
                                                         .set("particleLifespan", 0)
                                                         .erase("emissionRate")},
        {"a huge rate", steadyEffect().set("maxParticles", 100000).set("emissionRate", 1e6)},
        {"a huge count", steadyEffect().set("maxParticles", 100000).set("emissionRate", 100)},
    };
    // The most particles one frame may add at the top rate. The check after the first frame allows
    // one more for rounding.
    const double perFrame = ParticleSystem::kMaxEmissionRate * static_cast<double>(kFrame);
    for (const auto& [name, plist] : cases) {
        SCOPED_TRACE(name);
        const WarningLog log;
        ParticleSystem* system = start(plist);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_LE(system->description().maxParticles, ParticleSystem::kMaxParticles);
        EXPECT_LE(system->description().emissionRate, ParticleSystem::kMaxEmissionRate);
        app_.stepFrames(1);
        EXPECT_LE(static_cast<double>(system->getParticleCount()), perFrame + 1);
        // Three more seconds let particles pile up, so this checks the limit on the total where
        // the check above looked at a single frame.
        app_.stepSeconds(3);
        EXPECT_LE(system->getParticleCount(),
                  static_cast<std::size_t>(ParticleSystem::kMaxParticles));
        system->removeFromParent();
    }
    const WarningLog log;
    // The other side of the limits: 140 particles at 400 a second must pass without a warning, so
    // lowering either limit below these values fails here.
    ASSERT_NE(start(steadyEffect().set("maxParticles", 140).set("emissionRate", 400)), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "the game's own sizes are left alone";
}

TEST_F(ParticlesTest, FindsItsPicture) {
    // This picture is 1 texel wide and the embedded one is 2, so the width tells which was used.
    // It is registered under the bare name, where a lookup finds it without decoding a file.
    Texture* registered = Texture::createWithImage({1, 1, {255, 255, 255, 255}}, "star.png");
    app_.director().textureCache().add("star.png", registered);
    std::vector<std::string> decoded;
    app_.director().textureCache().setDecoder([&](const std::string& path) {
        decoded.push_back(path);
        return Image{1, 1, {255, 255, 255, 255}};
    });
    write("beside.png", "the decoder above does not read it");
    const Plist noEmbedded = steadyEffect().erase("textureImageData");

    ParticleSystem* embedded =
        start(steadyEffect().set("textureFileName", std::string("star.png")));
    ASSERT_TRUE(embedded);
    ASSERT_TRUE(embedded->getTexture());
    EXPECT_EQ(embedded->getTexture()->width(), 2);  // the embedded picture wins

    ParticleSystem* byName =
        start(Plist(noEmbedded).set("textureFileName", std::string("star.png")));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->getTexture(), registered);

    ParticleSystem* beside =
        start(Plist(noEmbedded).set("textureFileName", std::string("beside.png")));
    ASSERT_TRUE(beside);
    EXPECT_TRUE(beside->getTexture());
    // A single entry shows that neither the embedded picture nor the registered one went through
    // the decoder, and that the third was looked for in the description's own folder.
    EXPECT_EQ(decoded, std::vector<std::string>{dir_.file("beside.png")});

    // Through the search paths, like a game asset; a missing picture warns
    // once and the system runs without drawing.
    app_.director().textureCache().setSearchPaths({dir_.path().string()});
    write("lost.plist", Plist(noEmbedded).set("textureFileName", std::string("lost.png")).text());
    WarningLog log;
    ParticleSystem* lost = ParticleSystem::create("lost.plist");
    ASSERT_TRUE(lost);
    scene_->addChild(lost);
    // The decoder above returns a picture for whatever path it gets, so a null texture here means
    // it was not used for a file that does not exist.
    EXPECT_EQ(lost->getTexture(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("lost.png"), std::string::npos);
    auto recorder = std::make_unique<RecordingRenderer>();
    // Taken before the unique_ptr is moved away; the recorder stays where it is in memory and the
    // director owns it from then on.
    RecordingRenderer& frame = *recorder;
    app_.director().setRenderer(std::move(recorder));
    // With the three drawable systems gone, a recorded quad could only come from the one without a
    // picture. Its particle still has to be simulated, so the count is 1 while the list of quads
    // stays empty.
    scene_->removeChild(embedded);
    scene_->removeChild(byName);
    scene_->removeChild(beside);
    app_.stepFrames(3);
    EXPECT_EQ(lost->getParticleCount(), 1u);
    EXPECT_TRUE(frame.quads.empty());
}

// Asset folders named relative to the working folder, as `--assets assets`
// names them: the picture beside a description is found through them too.
TEST_F(ParticlesTest, FindsItsPictureThroughARelativeAssetFolder) {
    std::vector<std::string> decoded;
    app_.director().textureCache().setDecoder([&](const std::string& path) {
        decoded.push_back(path);
        return Image{1, 1, {255, 255, 255, 255}};
    });
    // The path is relative to the working folder, and so is the path at which bubbles.plist is
    // found. The decoder must see folder/bubble.png: putting the search folder in front of a path
    // that already starts with it would look for folder/folder/bubble.png.
    const std::filesystem::path folder = std::filesystem::relative(dir_.path());
    app_.director().textureCache().setSearchPaths({folder.string()});
    write("bubble.png", "the decoder above does not read it");
    write("bubbles.plist", steadyEffect()
                               .erase("textureImageData")
                               .set("textureFileName", std::string("bubble.png"))
                               .text());
    const WarningLog log;
    ParticleSystem* system = ParticleSystem::create("bubbles.plist");
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->getTexture());
    EXPECT_EQ(decoded, std::vector<std::string>{(folder / "bubble.png").string()});
    // The message is evaluated only when the check fails, and then the log has at least one line,
    // so front() is never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A description names a picture inside the asset folders: a name that climbs
// out of them or is absolute is refused with a warning and never read.
TEST_F(ParticlesTest, RefusesPicturesOutsideTheAssetFolders) {
    std::vector<std::string> decoded;
    app_.director().textureCache().setDecoder([&](const std::string& path) {
        decoded.push_back(path);
        return Image{1, 1, {255, 255, 255, 255}};
    });
    // The folder has to be made first, because opening a file for writing does not create the
    // folders in its path.
    std::filesystem::create_directory(dir_.path() / "assets");
    app_.director().textureCache().setSearchPaths({dir_.file("assets")});
    // The picture does exist, one level above the asset folder, so a null texture cannot be put
    // down to a missing file.
    write("outside.png", "the decoder above does not read it");
    // The second name starts inside the folder and climbs out later: sub/../../outside.png comes
    // down to ../outside.png, so looking only at how a name begins would let it through. The third
    // is the file's full path.
    for (const std::string& name :
         {std::string("../outside.png"), std::string("sub/../../outside.png"),
          dir_.file("outside.png")}) {
        SCOPED_TRACE(name);
        write("assets/effect.plist",
              steadyEffect().erase("textureImageData").set("textureFileName", name).text());
        const WarningLog log;
        ParticleSystem* system = ParticleSystem::create("effect.plist");
        // Only the picture is refused; the system itself is still created and can run without
        // drawing.
        ASSERT_TRUE(system);
        EXPECT_EQ(system->getTexture(), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("outside the asset folders"), std::string::npos)
            << log.lines[0];
    }
    EXPECT_TRUE(decoded.empty());
}

// A damaged description's picture name can be megabytes long; the warning
// quotes its start.
TEST_F(ParticlesTest, AHugePictureNameIsQuotedByItsStart) {
    // 200 << 10 is 204800 characters, while the whole warning must stay under 1000. The dots after
    // the n's mark where the name was cut.
    const std::string name(200 << 10, 'n');
    const WarningLog log;
    ParticleSystem* system =
        start(steadyEffect().erase("textureImageData").set("textureFileName", name));
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTexture(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nnnn..."), std::string::npos);
    EXPECT_LT(log.lines[0].size(), 1000u);
}

TEST_F(ParticlesTest, SameSeedRepeatsARunAndAnotherSeedDoesNot) {
    // Spreads angle, speed, life, position and acceleration, so that a change in the random
    // numbers shows up in the positions. With a life of 10 and a variance of 2 no particle dies
    // during the run.
    const Plist busy = steadyEffect()
                           .set("maxParticles", 40)
                           .set("emissionRate", 60)
                           .set("angleVariance", 180)
                           .set("speedVariance", 50)
                           .set("particleLifespanVariance", 2)
                           .set("sourcePositionVariancex", 20)
                           .set("sourcePositionVariancey", 20)
                           .set("gravityy", -50)
                           .set("radialAcceleration", 10)
                           .set("radialAccelVariance", 30)
                           .set("tangentialAccelVariance", 30);
    // The seed is set before the system is created, so random numbers drawn at creation repeat as
    // well. Each run removes its system afterwards, leaving the scene as the run found it.
    auto positionsAfterRun = [&](uint32_t seed) {
        app_.director().seedRandom(seed);
        ParticleSystem* system = start(busy);
        app_.stepFrames(45);
        std::vector<float> coordinates;
        for (const Particle& p : system->particles()) {
            coordinates.push_back(p.position.x);
            coordinates.push_back(p.position.y);
        }
        system->removeFromParent();
        return coordinates;
    };
    const std::vector<float> first = positionsAfterRun(7);
    // The 45 frames must fill the 40 slots, giving two coordinates each. This also keeps the
    // comparisons below from passing on two empty lists.
    EXPECT_EQ(first.size(), 2u * 40u);
    EXPECT_EQ(positionsAfterRun(7), first);
    EXPECT_NE(positionsAfterRun(8), first);

    // Particles draw from their own stream: the game's choices (the shadow
    // game's stage order) stay the same whatever the effects do.
    app_.director().seedRandom(7);
    ASSERT_NE(start(busy), nullptr);
    app_.stepFrames(45);
    // A fresh source with the same seed gives its first number. The director's source gives that
    // number too only if creating and running the effect took nothing from it.
    EXPECT_EQ(app_.director().random().next(), RandomSource(7).next());
}

// Checks one particle against formulas in its age, with the emitter left at the origin.
TEST_F(ParticlesTest, GravityModeMotion) {
    struct Case {
        const char* name;
        Plist plist;
        std::function<void(float age, Vec2 position)> check;
    };
    // Frame k of n, each h long, moves by its velocity after that frame's push. Under gravity that
    // is (100 - 120kh)h, and as 1 + 2 + ... + n = n(n + 1)/2, the sum is 100 age - 60 age (age +
    // h) with age = nh. The outward push starts one frame later, so its sum is n(n - 1)/2 and the
    // formula has age - h instead.
    const std::vector<Case> cases = {
        {"straight line", steadyEffect(),
         [](float age, Vec2 p) {
             EXPECT_NEAR(p.x, 100 * age, 1e-3);
             EXPECT_NEAR(p.y, 0, 1e-3);
         }},
        {"thrown upwards under gravity", steadyEffect().set("angle", 90).set("gravityy", -120),
         [](float age, Vec2 p) {
             // Velocity first, then position, once a frame.
             EXPECT_NEAR(p.y, 100 * age - 0.5f * 120 * age * (age + kFrame), 1e-2);
             EXPECT_NEAR(p.x, 0, 1e-3);
         }},
        {"pushed outwards", steadyEffect().set("radialAcceleration", 200),
         [](float age, Vec2 p) {
             // No push on the first frame: a particle on the emitter has no outward direction.
             EXPECT_NEAR(p.x, 100 * age + 0.5f * 200 * age * (age - kFrame), 1e-2);
             EXPECT_NEAR(p.y, 0, 1e-3);
         }},
        {"turned counter-clockwise", steadyEffect().set("tangentialAcceleration", 200),
         [](float age, Vec2 p) {
             // Loose bounds instead of an exact path. A steady push of 200 straight up would give
             // 100 x age squared; half of that leaves room for the push turning with the particle.
             // The same turning pushes it back against its flight, so x falls behind 100 x age.
             EXPECT_GT(p.y, 50 * age * age);
             EXPECT_LT(p.x, 100 * age);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = start(c.plist);
        ASSERT_TRUE(system);
        app_.stepFrames(30);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const Particle& p = system->particles()[0];
        // Confirms that the particle was born on the first frame and is still the same one, which
        // the formulas rely on.
        EXPECT_NEAR(age(*system, p), 30 * kFrame, 1e-4);
        c.check(age(*system, p), p.position);
        system->removeFromParent();
    }
}

TEST_F(ParticlesTest, RadiusModeOrbitsTheEmitter) {
    ParticleSystem* system = start(steadyEffect()
                                       .set("emitterType", 1)
                                       .set("particleLifespan", 2)
                                       .set("maxRadius", 100)
                                       .set("minRadius", 20)
                                       .set("rotatePerSecond", 90));
    ASSERT_TRUE(system);
    // The steps add up, so the looks come after 30 and after 90 frames. The age has to stay under
    // 2 seconds, both because the particle lives that long and because atan2 gives at most 180
    // degrees, reached at 90 degrees a second after 2 seconds.
    for (int frames : {30, 60}) {
        app_.stepFrames(frames);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const Particle& p = system->particles()[0];
        const float t = age(*system, p);
        // The radius runs from maxRadius to minRadius over the particle's life.
        EXPECT_NEAR(p.position.length(), 100 - 80 * t / 2, 1e-2);
        const float degrees =
            std::atan2(p.position.y, p.position.x) * 180 / std::numbers::pi_v<float>;
        EXPECT_NEAR(degrees, 90 * t, 1e-2);
    }
}

TEST_F(ParticlesTest, ColourSizeAndRotationRunFromStartToFinish) {
    ParticleSystem* system = start(steadyEffect()
                                       .set("particleLifespan", 1)
                                       .set("startColorRed", 1)
                                       .set("startColorGreen", 0)
                                       .set("startColorBlue", 0)
                                       .set("finishColorRed", 0)
                                       .set("finishColorBlue", 1)
                                       .set("finishColorAlpha", 0)
                                       .set("finishParticleSize", 16)
                                       .set("rotationEnd", 90));
    ASSERT_TRUE(system);
    app_.stepFrames(30);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Particle& p = system->particles()[0];
    // With a lifespan of 1 the age is also the fraction of life passed, so it serves directly as
    // the blend between start and finish. At 0.5 the size would be 8 + 8 x 0.5 = 12. The start
    // alpha and start rotation are left unset and must count as 1 and 0.
    const float t = age(*system, p);
    EXPECT_NEAR(p.color.r, 1 - t, 1e-4);
    EXPECT_NEAR(p.color.g, 0, 1e-4);
    EXPECT_NEAR(p.color.b, t, 1e-4);
    EXPECT_NEAR(p.color.a, 1 - t, 1e-4);
    EXPECT_NEAR(p.size, 8 + 8 * t, 1e-3);
    EXPECT_NEAR(p.rotation, 90 * t, 1e-3);
}

TEST_F(ParticlesTest, EmitsAtItsRateUpToMaxParticles) {
    struct Case {
        const char* name;
        Plist plist;
        double seconds;
        double expected;
    };
    // A life of 100 seconds means nothing dies during these runs, so the number alive is the
    // number emitted.
    const Plist longLived = steadyEffect().set("maxParticles", 1000).set("particleLifespan", 100);
    const std::vector<Case> cases = {
        {"30 a second for 1 s", Plist(longLived).set("emissionRate", 30), 1, 30},
        {"30 a second for 2 s", Plist(longLived).set("emissionRate", 30), 2, 60},
        {"capped by maxParticles", Plist(longLived).set("maxParticles", 10), 1, 10},
        // Without a rate: maxParticles / lifespan = 25 a second, which keeps
        // the emitter full once the first particles die.
        {"rate from lifespan, rising",
         steadyEffect().erase("emissionRate").set("maxParticles", 50).set("particleLifespan", 2), 1,
         25},
        {"rate from lifespan, steady",
         steadyEffect().erase("emissionRate").set("maxParticles", 50).set("particleLifespan", 2), 5,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = start(c.plist);
        ASSERT_TRUE(system);
        app_.stepSeconds(c.seconds);
        // One particle either way is allowed, as the next one due may fall just before or just
        // after the last frame.
        EXPECT_NEAR(static_cast<double>(system->getParticleCount()), c.expected, 1.0);
        system->removeFromParent();
    }
}

TEST_F(ParticlesTest, FinishesAfterItsDurationAndCanRemoveItself) {
    struct Case {
        const char* name;
        float duration;
        bool stopByHand;
        bool autoRemove;
    };
    const std::vector<Case> cases = {
        {"duration, stays", 0.45f, false, false},
        {"duration, removes itself", 0.45f, false, true},
        {"stopped by hand, removes itself", ParticleDescription::kForever, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds a reference of its own, because a system that removes itself is dropped by the
        // scene and is still read afterwards.
        RefPtr<ParticleSystem> system = start(steadyEffect()
                                                  .set("maxParticles", 100)
                                                  .set("emissionRate", 40)
                                                  .set("particleLifespan", 0.25)
                                                  .set("duration", c.duration));
        ASSERT_TRUE(system);
        system->setAutoRemoveOnFinish(c.autoRemove);
        // 40 a second x 0.25 seconds of life = 10 alive once the first ones begin to die, which is
        // so by 0.3 seconds.
        app_.stepSeconds(0.3);
        EXPECT_TRUE(system->isActive());
        EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 10, 1);
        if (c.stopByHand) system->stopSystem();
        // Now at 0.5 seconds. A duration of 0.45 has run out, or the system was stopped at 0.3;
        // either way particles born after 0.25 are still alive. Finishing must wait for them, so
        // the system is inactive but still in the scene, even with auto-remove on.
        app_.stepSeconds(0.2);
        EXPECT_FALSE(system->isActive());
        EXPECT_GT(system->getParticleCount(), 0u);
        EXPECT_EQ(system->getParent(), scene_);
        // At 0.8 seconds the last particles are gone: those born at 0.45 died at 0.7, and those
        // born at 0.3 died at 0.55. Only now may the system leave its scene.
        app_.stepSeconds(0.3);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_EQ(system->getParent(), c.autoRemove ? nullptr : scene_);
        system->removeFromParent();
    }
}

TEST_F(ParticlesTest, PausesWhileItsSceneIsCovered) {
    ParticleSystem* system = start(steadyEffect().set("maxParticles", 100).set("emissionRate", 20));
    ASSERT_TRUE(system);
    app_.stepSeconds(0.5);
    const std::size_t count = system->getParticleCount();
    // A copy, so that it keeps the old value to compare with. Exact equality is right below, since
    // a paused particle is not moved at all.
    const Vec2 oldest = system->particles()[0].position;
    app_.director().pushScene(eng::Scene::create());
    // At 20 a second, this second would add about 20 particles to the 10 or so already there if
    // the system kept running. The 100 slots leave room for them, so the cap cannot hide it.
    app_.stepSeconds(1);
    EXPECT_EQ(system->getParticleCount(), count);
    EXPECT_EQ(system->particles()[0].position, oldest);
    app_.director().popScene();
    app_.stepSeconds(0.5);
    EXPECT_GT(system->getParticleCount(), count);
}

TEST_F(ParticlesTest, DrawsOneQuadPerParticleInTheEmittersSpace) {
    auto recorder = std::make_unique<RecordingRenderer>();
    RecordingRenderer& frame = *recorder;
    app_.director().setRenderer(std::move(recorder));
    struct Case {
        uint32_t src, dst;
        BlendFunc drawn;
    };
    const std::vector<Case> cases = {
        {770, 771, BlendFunc::alphaNonPremultiplied()},
        {770, 1, BlendFunc::additive()},
        {1, 771, BlendFunc::alphaNonPremultiplied()},  // GL_ONE meant premultiplied pictures
        {1, 1, BlendFunc::additive()},
    };
    for (const Case& c : cases) {
        // Packs both factors into one number for the failure message: 770 and 771 show as 7700771.
        SCOPED_TRACE(c.src * 10000 + c.dst);
        ParticleSystem* system = start(steadyEffect()
                                           .set("maxParticles", 5)
                                           .set("emissionRate", 10)
                                           .set("startColorRed", 1)
                                           .set("startColorGreen", 0)
                                           .set("startColorBlue", 0)
                                           .set("blendFuncSource", c.src)
                                           .set("blendFuncDestination", c.dst));
        ASSERT_TRUE(system);
        // A particle at (50, 0) in the emitter's space must be drawn at (200 + 2 x 50, 300) =
        // (300, 300), and its size of 8 becomes 16.
        system->setPosition(200, 300);
        system->setScale(2);
        system->setOpacity(128);
        app_.stepSeconds(0.5);
        ASSERT_EQ(frame.quads.size(), system->getParticleCount());
        ASSERT_EQ(frame.quads.size(), 5u);
        // The system reports the blend it draws with, which for a source factor of 1 is not the
        // pair written in the file.
        EXPECT_EQ(system->getBlendFunc(), c.drawn);
        for (std::size_t i = 0; i < frame.quads.size(); ++i) {
            const QuadCommand& quad = frame.quads[i];
            const Particle& p = system->particles()[i];
            EXPECT_EQ(quad.texture, system->getTexture());
            EXPECT_EQ(quad.blend, c.drawn);
            // The node's opacity goes into the alpha alone; the red stays at 255 and is not scaled
            // down with it.
            EXPECT_EQ(quad.color, (Color4B{255, 0, 0, 128}));
            // Corners 0 and 3 are opposite, so their midpoint is the centre. These particles are
            // not rotated, so the differences below are the plain width and height.
            const Vec2 centre = (quad.corners[0] + quad.corners[3]) * 0.5f;
            EXPECT_NEAR(centre.x, 200 + 2 * p.position.x, 1e-3);
            EXPECT_NEAR(centre.y, 300 + 2 * p.position.y, 1e-3);
            EXPECT_NEAR(quad.corners[1].x - quad.corners[0].x, 2 * 8, 1e-3);
            EXPECT_NEAR(quad.corners[2].y - quad.corners[0].y, 2 * 8, 1e-3);
        }
        system->removeFromParent();
    }
}

}  // namespace
