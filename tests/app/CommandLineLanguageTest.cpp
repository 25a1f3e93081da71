// The command line finds the language the program shows where the program keeps its settings:
// beside a portable copy, or in the per-user folder of an installed one, or else the desktop's
// language; and it only reads there.
#include "app/CommandLineLanguage.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

const QString kShipped = QStringLiteral(TESSARO_LANGUAGES_DIR);
constexpr int kGermanLanguageId = 1031;

class CommandLineLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(u"app/Languages"_qs));
        for (const QString& name : {u"German.lang.txt"_qs, u"LanguageCodes.csv"_qs})
            ASSERT_TRUE(
                QFile::copy(kShipped + u'/' + name, appFolder() + u"/Languages/"_qs + name));
    }

    QString appFolder() const { return root_.filePath(u"app"_qs); }
    QString perUserBase() const { return root_.filePath(u"config"_qs); }
    QString perUserFolder() const { return perUserBase() + u"/Maker/Tessaro"_qs; }

    static void writeSettings(const QString& folder, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u"/settings.ini"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    TranslationCatalogue languageFor(bool installed, int uiLanguageId = 0) const {
        AppLocations locations;
        locations.executableFolder = installed ? root_.filePath(u"bin"_qs) : appFolder();
        locations.resourceFolder = appFolder();
        locations.installed = installed;
        return commandLineLanguage(locations, perUserBase(), u"Maker"_qs, u"Tessaro"_qs,
                                   uiLanguageId);
    }

    QTemporaryDir root_;
};

TEST_F(CommandLineLanguageTest, APortableCopysSettingsChooseTheLanguage) {
    writeSettings(appFolder(), "[Settings]\r\nLanguageFile=German.lang.txt\r\n");
    // A per-user choice is not the portable copy's.
    writeSettings(perUserFolder(), "[Settings]\r\nLanguageFile=English.lang.txt\r\n");
    const TranslationCatalogue catalogue = languageFor(false);
    EXPECT_EQ(catalogue.activeLanguageName(), u"German");
    EXPECT_NE(catalogue.translate(u"take a break now"_qs), u"take a break now");
}

TEST_F(CommandLineLanguageTest, AnInstalledProgramsSettingsAreThePerUserOnes) {
    writeSettings(appFolder(), "[Settings]\r\nLanguageFile=Missing.lang.txt\r\n");
    writeSettings(perUserFolder(), "[Settings]\r\nLanguageFile=German.lang.txt\r\n");
    EXPECT_EQ(languageFor(true).activeLanguageName(), u"German");
}

TEST_F(CommandLineLanguageTest, WithoutAChoiceTheDesktopsLanguageCountsAndNothingIsCreated) {
    EXPECT_EQ(languageFor(true, kGermanLanguageId).activeLanguageName(), u"German");
    EXPECT_FALSE(languageFor(true, 0).isActive());
    // A choice of English in the settings wins over the desktop's German.
    writeSettings(appFolder(), "[Settings]\r\nLanguageFile=English.lang.txt\r\n");
    EXPECT_FALSE(languageFor(false, kGermanLanguageId).isActive());
    EXPECT_FALSE(QFileInfo::exists(perUserBase())) << "reading made the per-user folder";
}

} // namespace
} // namespace tessaro
