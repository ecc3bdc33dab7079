/*
 * Turns a resource name and type into an image and hands it out as a QImage, a pixmap, a shared
 * container or an entry of an image list. Loads end in resLoad, which builds the path, reads the
 * bytes and either draws an SVG or decodes a raster picture; a missing resource or undecodable
 * data raises an exception. The two chainable setters add an image to a list they only point to,
 * then pass its index and icon on to actions or other objects.
 */
#include "un_ResourceHelper.h"
#include "core/domain/un_Exceptions.h"
#include <QAction>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariant>

// Stays outside the namespaces because Q_INIT_RESOURCE cannot be used inside one; the static local
// runs it once.
static void orvoInitImageResources()
{
    // The resources live in a static library: pull them in explicitly.
    static const bool done = [] {
        Q_INIT_RESOURCE(orvo_images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {
QString resPath(const QString& name, const QString& type)
{
    // Type jpg and name Logo give :/orvo/JPG/LOGO, so the resources must be stored in upper case.
    return QStringLiteral(":/orvo/") + type.toUpper() + QLatin1Char('/') + name.toUpper();
}

[[noreturn]] void resRaiseNotFound(const QString& name)
{
    throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
}

// Our drawings are SVG, rendered at their own size; pictures are raster files.
QImage resLoad(const QString& name, const QString& type)
{
    orvoInitImageResources();
    QFile f(resPath(name, type));
    if (!f.open(QIODevice::ReadOnly))
        resRaiseNotFound(name);
    const QByteArray data = f.readAll();
    // The content decides, not the type: an SVG stored under BMP is drawn as one.
    if (data.contains("<svg")) {
        QSvgRenderer renderer(data);
        QImage img(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing paints
        // nothing.
        img.fill(Qt::transparent);
        QPainter p(&img);
        renderer.render(&p);
        return img;
    }
    QImage img;
    if (!img.loadFromData(data))
        throw EOrvoException(QStringLiteral("Resource %1 is not a valid %2 picture").arg(name, type.toUpper()));
    return img;
}

bool resKnownGraphicType(const QString& type)
{
    static const QStringList types{QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("GIF"), QStringLiteral("PNG")};
    return types.contains(type.toUpper());
}

QImage resLoadAnyType(const QString& name)
{
    static const QStringList order{QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("GIF"), QStringLiteral("PNG")};
    for (qsizetype i = 0; i < order.size(); ++i) {
        // The last type is not probed, so a name found nowhere makes resLoad raise EResNotFound
        // for PNG. A name present as JPG and PNG yields the JPG; if its data is bad, PNG is not
        // tried.
        if (i + 1 < order.size() && !ResourceHelper::ResourceExists(name, order.at(i)))
            continue;
        return resLoad(name, order.at(i));
    }
    resRaiseNotFound(name);
}

// An empty type is refused as well, and so is ICO.
void resCheckType(const QString& type)
{
    if (!resKnownGraphicType(type))
        throw EOrvoException(
            QStringLiteral("ResourceHelper.LoadGraphicFromResource cannot create TGraphic instance for \"%1\"").arg(type));
}
} // namespace

int TImageList::Add(const QImage& Image)
{
    FImages.append(Image);
    return int(FImages.size()) - 1;
}

QImage TImageList::Image(int Index) const
{
    return Index >= 0 && Index < FImages.size() ? FImages.at(Index) : QImage();
}

QIcon TImageList::Icon(int Index) const
{
    const QImage img = Image(Index);
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

const TSetActionImageResourceFunc& TSetActionImageResourceFunc::operator()(QAction* Action,
                                                                             const QString& ResourceName) const
{
    // Runs before the null check, so a null action still uses up an index.
    const int index = ResourceHelper::AddImageListFromBitmapResources(*FImageList, ResourceName);
    if (Action) {
        Action->setIcon(FImageList->Icon(index));
        Action->setProperty("ImageIndex", index);
    }
    return *this;
}

const TItemSetterFunction& TItemSetterFunction::operator()(const QList<QObject*>& Components,
                                                           const QString& ResourceName) const
{
    for (QObject* o : Components) {
        if (!o)
            continue;
        // indexOfProperty finds only declared properties, while property() also sees dynamic ones.
        const bool hasIcon = o->metaObject()->indexOfProperty("icon") >= 0;
        if (!hasIcon && !o->property("ImageIndex").isValid())
            continue;
        // Comes after the skips, so three accepted objects add three entries and skipped ones
        // none.
        const int index = ResourceHelper::AddImageListFromBitmapResources(*FImageList, ResourceName);
        o->setProperty("ImageIndex", index);
        if (hasIcon)
            o->setProperty("icon", FImageList->Icon(index));
    }
    return *this;
}

bool ResourceHelper::ResourceExists(const QString& AResName, const QString& AResType)
{
    orvoInitImageResources();
    return QFile::exists(resPath(AResName, AResType));
}

void ResourceHelper::LoadGraphicFromResource(QImage& AGraphic, const QString& AResName, const QString& AResType)
{
    // If loading raises, AGraphic keeps its old image. A given type is not checked against the
    // known four here.
    AGraphic = AResType.isEmpty() ? resLoadAnyType(AResName) : resLoad(AResName, AResType);
}

IGraphicContainerPtr ResourceHelper::LoadGraphicFromResource(const QString& AResName, const QString& AResType)
{
    // Checked first, so an unsupported type raises EOrvoException even if no such resource exists.
    resCheckType(AResType);
    auto container = std::make_shared<TGraphicContainer>();
    container->Graphic() = resLoad(AResName, AResType);
    return container;
}

int ResourceHelper::AddImageListFromBitmapResources(TImageList& AnImageList, const QString& AResource)
{
    return AnImageList.Add(resLoad(AResource, QStringLiteral("BMP")));
}

int ResourceHelper::AddImageListFromIconResources(TImageList& AnImageList, const QString& AResource)
{
    return AnImageList.Add(resLoad(AResource, QStringLiteral("ICO")));
}

void ResourceHelper::LoadImagelistFromBitmapResources(TImageList& AnImageList, const QStringList& AResources)
{
    // A missing name stops the loop with an exception; images added before it stay in the list.
    for (const QString& name : AResources)
        AddImageListFromBitmapResources(AnImageList, name);
}

void ResourceHelper::LoadPictureFromResource(QPixmap& APicture, const QString& AResName)
{
    APicture = QPixmap::fromImage(resLoadAnyType(AResName));
}

void ResourceHelper::LoadPictureFromResource(QPixmap& APicture, const QString& AResName, const QString& AResType)
{
    resCheckType(AResType);
    APicture = QPixmap::fromImage(resLoad(AResName, AResType));
}

TSetActionImageResourceFunc ResourceHelper::AddActionImages(TImageList& AnImageList)
{
    // The setter keeps a pointer, so the list must outlive it.
    return TSetActionImageResourceFunc(AnImageList);
}

TItemSetterFunction ResourceHelper::ControlImageListIndex(TImageList& AnImageList)
{
    return TItemSetterFunction(AnImageList);
}
