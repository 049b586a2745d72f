#pragma once

// A .docx read back for the tests with libzip and pugixml: every member, the XML parts parsed, and
// the structural faults a word processor would stumble over.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

class DocxPackage
{
public:
    explicit DocxPackage(const QString& path);
    static DocxPackage fromBytes(const QByteArray& bytes);

    bool isOpen() const { return m_open; }
    QStringList names() const { return m_members.keys(); }
    bool has(const QString& name) const { return m_members.contains(name); }
    QByteArray member(const QString& name) const { return m_members.value(name); }
    // The parsed part; an empty document when it is missing or not well-formed.
    const pugi::xml_document& xml(const QString& name) const;

    // Every part well-formed, every internal relationship resolved, every part typed, each table
    // with its grid, each cell ending in a paragraph, the section properties last in the body.
    QStringList structuralFaults() const;

    // The text of a part: each paragraph's text followed by "\n".
    QString text(const QString& name) const;
    // The part a relationship of word/document.xml of the given type ("header", "footer") and
    // section reference type ("default", "first") points at; "" for none.
    QString storyPart(const QString& kind, const QString& type) const;

private:
    DocxPackage() = default;
    void load(const QByteArray& bytes);

    bool m_open = false;
    QMap<QString, QByteArray> m_members;
    std::map<QString, std::shared_ptr<pugi::xml_document>> m_xml;
};
