// Irrlicht's file-system headers for code built as C++20. Irrlicht 1.8's XML parser header
// (irrXML.h) writes constructors as "xmlChar<T>()", which g++ 12 refuses in C++20, and
// IFileSystem.h pulls it in only to name pointers to XML readers. This header declares that reader
// template instead and then includes the file system, so the file-system interfaces can be used;
// nothing here parses XML. Include it before any other Irrlicht header in the same source.
#pragma once

#ifndef __IRR_XML_H_INCLUDED__
#define __IRR_XML_H_INCLUDED__
#include <IReferenceCounted.h>
namespace irr::io {
template <class char_type, class super_class>
class IIrrXMLReader;
}  // namespace irr::io
#endif

#include <IFileArchive.h>
#include <IFileList.h>
#include <IFileSystem.h>
#include <IReadFile.h>
