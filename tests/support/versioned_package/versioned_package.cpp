// A package that carries its file version in its plug-in metadata, as every package of the product does, for the
// tests of the routine that reads it.

#include <QObject>
#include <QtPlugin>

class VersionedPackage : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "pellora.package" FILE "versioned_package.json")
};

#include "versioned_package.moc"
