#pragma once

#include "online/FormPost.h"
#include "platform/HelperProcess.h"

#include <optional>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace tessaro {

// A form post made by the helper program: libcurl and the TLS libraries behind it load into a
// process that ends with the post instead of staying mapped in this one for the rest of the
// run, and a post can be ended at once, whatever it is waiting for, by ending that process.
class HelperPost {
public:
    // An empty name means the helper installed with the program.
    explicit HelperPost(const QString& helperProgram);

    // postFormWithFallback() in the helper: the first reply, or nothing when both attempts
    // fail, the helper cannot be run, or the post was cancelled.
    std::optional<QString> postWithFallback(const QString& addressWithoutScheme,
                                            const QStringList& fields, int timeoutMs,
                                            const PostOptions& options);
    // From any other thread: ends the post at once; postWithFallback() returns nothing.
    void cancel();

private:
    QString helperProgram_;
    platform::ChildRun child_;
};

// The helper's side: reads one request from the input, posts it, and writes the reply to the
// output. Returns the helper's exit code: 0 with a reply, 1 without one, 2 for a request that
// cannot be read.
int answerPostRequest(QIODevice& input, QIODevice& output);

} // namespace tessaro
