/*
 * Turns a rendered report into the content of a file and puts that content on disk. The text and
 * PDF forms read the page lines, while the CSV form reads the header and rows gathered beside them
 * and so ignores paging. Each form is built whole in memory, which lets the PDF table of offsets
 * be taken from the string itself.
 */
#include "platform/report/core/ReportExport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/xbase/FieldInfo.h"

namespace kvo::report {

using xbase::trimRight;

namespace {

// Inner quotes are doubled, so 5" pipe becomes "5"" pipe". An empty field stays unquoted.
std::string csvField(const std::string& s) {
  bool quote = s.find_first_of(",\"\r\n") != std::string::npos || (!s.empty() && (s.front() == ' ' || s.back() == ' '));
  if (!quote) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    line += csvField(fields[i]);
  }
  return line + "\r\n";
}

// Bytes outside printable ASCII go out as three octal digits, so byte 233 becomes \351. Always
// writing three digits keeps a digit that follows from being read as part of the escape.
std::string pdfText(const std::string& s) {
  std::string out = "(";
  for (unsigned char c : s) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + ")";
}

std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

std::string textExport(const RenderedReport& report) {
  std::string out;
  for (size_t p = 0; p < report.pages.size(); ++p) {
    if (p) out += '\f';
    for (const std::string& line : report.pages[p]) out += trimRight(line) + "\r\n";
  }
  return out;
}

std::string csvExport(const RenderedReport& report) {
  std::string out = csvRow(report.csvHeader);
  for (const auto& row : report.csvRows) out += csvRow(row);
  return out;
}

std::string pdfExport(const RenderedReport& report, const std::string& title) {
  const double pageWidth = 612, pageHeight = 792, margin = 36;
  int columns = report.width > 0 ? report.width : 80;
  int lines = report.length > 0 ? report.length : 60;
  // A Courier character is 0.6 of the font size wide. The smaller of the two sizes fits both ways:
  // 80 columns allow 540 / 48 = 11.25 and 60 lines allow 720 / 69 = 10.43, so 10.43 is used.
  double size = std::min((pageWidth - 2 * margin) / (0.6 * columns), (pageHeight - 2 * margin) / (1.15 * lines));
  double leading = size * 1.15;

  std::vector<std::string> objects;  // object n is objects[n - 1]
  // A report without pages still gets one blank page.
  size_t pageCount = report.pages.empty() ? 1 : report.pages.size();
  std::string kids;
  // Objects 1 to 4 are the catalog, page tree, font and info. Page p is then object 5 + 2p and its
  // content 6 + 2p, so the push order below must match these numbers.
  for (size_t p = 0; p < pageCount; ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
  objects.push_back("<< /Title " + pdfText(title) + " /Producer (KVO report engine) >>");
  for (size_t p = 0; p < pageCount; ++p) {
    std::string content = "BT\n/F1 " + fixed(size) + " Tf\n" + fixed(leading) + " TL\n" + fixed(margin) + " " +
                          fixed(pageHeight - margin - size) + " Td\n";
    if (p < report.pages.size()) {
      bool first = true;
      for (const std::string& line : report.pages[p]) {
        // Moving down before each line but the first lets an empty line take its height without
        // drawing anything.
        if (!first) content += "T*\n";
        first = false;
        std::string text = trimRight(line);
        if (!text.empty()) content += pdfText(text) + " Tj\n";
      }
    }
    content += "ET\n";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(6 + 2 * p) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }

  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken just before the object is appended, since the cross-reference table
    // needs the byte where its number starts.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char entry[32];
    // A cross-reference entry must be exactly 20 bytes, hence the padding and the blank before the
    // newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string exportReport(const RenderedReport& report, ExportFormat format, const std::string& title) {
  switch (format) {
    case ExportFormat::Csv: return csvExport(report);
    case ExportFormat::Pdf: return pdfExport(report, title);
    case ExportFormat::Text: break;
  }
  return textExport(report);
}

ExportFormat formatForFile(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("\\/");
  // A dot before the last slash belongs to a folder: out.v2/list has no extension and gives text.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return ExportFormat::Text;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (ext == "CSV") return ExportFormat::Csv;
  if (ext == "PDF") return ExportFormat::Pdf;
  return ExportFormat::Text;
}

bool writeFileWhole(const std::string& path, const std::string& content, std::string& error) {
  std::string temp = path + ".$$$";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "Cannot create the file " + path;
      return false;
    }
    f.write(content.data(), std::streamsize(content.size()));
    // Closing flushes the buffer, so a full disk may show only here. The state is tested after it,
    // before the target is touched.
    f.close();
    if (!f) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      error = "Cannot write the file " + path + " (disk full?)";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    error = "Cannot replace the file " + path + " (is it open in another program?)";
    return false;
  }
  return true;
}

}  // namespace kvo::report
