// Runs the tests of one binary inside a Qt application object, so timers, event loops and
// (for widget tests) widgets work as they do in the program.
#include <gtest/gtest.h>

#ifdef TESSARO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
