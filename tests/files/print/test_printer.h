// The test printer of the set-up script ("Qorvanta PS" on its file port) as WIN.INI's default
// printer for the life of the object, its jobs written to the file named, no printer chosen yet.
// The end puts back the default printer and the output file of before, pass or fail.
#pragma once
#include <windows.h>
#include <string>
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"

class TestPrinterToFile {
 public:
  explicit TestPrinterToFile(std::string file) : file_(std::move(file)), kept_output_(PrintOutputFile) {
    GetProfileStringA("windows", "Device", "", device_, sizeof device_);
    WriteProfileStringA("windows", "Device", "Qorvanta PS,WINEPS.DRV,FILE:");
    PrinterSelection = PrinterNames{};
    PrinterDefaultNames = PrinterNames{};
    PrintOutputFile = file_.c_str();
  }
  ~TestPrinterToFile() {
    PrintOutputFile = kept_output_;
    WriteProfileStringA("windows", "Device", device_[0] ? device_ : nullptr);
    PrinterSelection = PrinterNames{};
    PrinterDefaultNames = PrinterNames{};
  }
  TestPrinterToFile(const TestPrinterToFile&) = delete;
  TestPrinterToFile& operator=(const TestPrinterToFile&) = delete;
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  const char* kept_output_;
  char device_[256] = "";
};
