#include "ui/IconOnFirstUse.h"

#include <memory>
#include <optional>
#include <QIconEngine>
#include <QPainter>

namespace tessaro {

namespace {

// The made icon lives in one place shared by every copy of the engine, so a detached copy
// makes nothing twice.
struct MadeIcon {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;

    const QIcon& get() {
        if (!icon) {
            icon = make();
            make = nullptr;
        }
        return *icon;
    }
};

class IconOnFirstUseEngine final : public QIconEngine {
public:
    explicit IconOnFirstUseEngine(std::shared_ptr<MadeIcon> made) : made_(std::move(made)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        made_->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made_->get().actualSize(size, mode, state);
    }
    // At ratio 1 the made icon hands on its own engine's pixmap as it is.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made_->get().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return made_->get().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made_->get().availableSizes(mode, state);
    }
    // Asked when the tray icon is shown, long before anything is drawn; the icons made here
    // always hold pixmaps.
    bool isNull() override { return made_->icon && made_->icon->isNull(); }
    QIconEngine* clone() const override { return new IconOnFirstUseEngine(made_); }

private:
    std::shared_ptr<MadeIcon> made_;
};

} // namespace

QIcon iconOnFirstUse(std::function<QIcon()> make) {
    auto made = std::make_shared<MadeIcon>();
    made->make = std::move(make);
    return QIcon(new IconOnFirstUseEngine(std::move(made)));
}

} // namespace tessaro
