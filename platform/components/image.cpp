#include "platform/components/image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <map>
#include <utility>

#include "control_p.h"
#include "platform/base/exceptions.h"
#include "platform/components/component_class.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/graphics/picture_qt.h"
#include "platform/resource/resource.h"

namespace {

// The picture to show: of an icon's images the largest, in the most colours.
// Null when nothing can be decoded.
QImage decode(const QByteArray& bytes, const QByteArray& format) {
    const std::vector<QImage> images = ReadPictureImages(bytes, format);
    const auto largest =
        std::max_element(images.begin(), images.end(), [](const QImage& a, const QImage& b) {
            return a.width() * a.height() < b.width() * b.height();
        });
    return largest == images.end() ? QImage()
                                   : largest->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Shows the image's bitmap, or the picture it loaded, unscaled from the
// top-left corner. A loaded picture is decoded when first shown: a dialog
// that starts hidden spends nothing on its pictures until it opens.
struct TImage::TPictureView : QWidget {
    explicit TPictureView(TImage& image) : image(image) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (HasPicture()) {
            if (picture.isNull()) {
                picture = decode(source, sourceFormat);
                source.clear();
            }
            painter.drawImage(0, 0, picture);
        } else if (image.bitmap != nullptr) {
            painter.drawImage(event->rect(), image.bitmap->Canvas()->Handle()->Surface,
                              event->rect());
        }
    }

    // `bytes` stay valid for the life of the program (a resource).
    void SetPicture(QByteArray bytes, QByteArray format) {
        source = std::move(bytes);
        sourceFormat = std::move(format);
        picture = QImage();
        update();
    }

    void ClearPicture() { SetPicture({}, {}); }

    bool HasPicture() const { return !source.isEmpty() || !picture.isNull(); }

private:
    TImage& image;
    QByteArray source, sourceFormat;
    QImage picture;
};

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), view(new TPictureView(*this)) {
    AttachWidget(*this, view);
}

TImage::~TImage() = default;

TBitmap* TImage::Bitmap() {
    if (bitmap == nullptr) {
        bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(Width(), Height());
        view->ClearPicture();
        // Only a view that is on the screen needs telling; an image outside
        // its window (like the main window's drawing surface) never does.
        bitmap->Canvas()->Handle()->Changed = [this](const QRect& area) {
            if (!view->visibleRegion().isEmpty())
                view->update(area);
        };
    }
    return bitmap.get();
}

TCanvas* TImage::Canvas() {
    return Bitmap()->Canvas();
}

bool TImage::HasPicture() const {
    return bitmap != nullptr || view->HasPicture();
}

void TImage::LoadPicture(std::string_view Type, std::string_view Name) {
    const auto data = FindResourceData(Type, Name);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<qsizetype>(data.size()));
    const QByteArray format = PictureFormat(Type, bytes);
    if (!PictureReadable(bytes, format))
        throw EReadError("The picture " + std::string(Type) + " " + std::string(Name) +
                         " cannot be read");
    bitmap.reset();
    view->SetPicture(bytes, format);
}

const TComponentClass& TImage::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TImage>("TImage", TGraphicControl::StaticClass())
            .Property("Picture", [](TImage& image, const TPropertyValue& v, TReader& r) {
                r.Resource(v, v.Text);
                try {
                    image.LoadPicture(v.Text, v.Items.front());
                } catch (const EReadError& e) {
                    r.Fail(e.what());
                }
            });
    return cls;
}
