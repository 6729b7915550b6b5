// The system's code page on Windows: the ANSI code page, double-byte when
// GetSystemMetrics(SM_DBCSENABLED) says so, with the lead-byte ranges that
// GetCPInfo gives for it.
#include <windows.h>

#include "base/code_page.h"

namespace qarvel {

namespace {

CodePage ReadAnsiCodePage() {
  CodePage code_page;
  if (::GetSystemMetrics(SM_DBCSENABLED) == 0) return code_page;
  CPINFO info;
  if (!::GetCPInfo(CP_ACP, &info)) return code_page;
  // Pairs of first and last lead byte, ended by a pair of zeros.
  for (int i = 0; i + 1 < MAX_LEADBYTES && (info.LeadByte[i] != 0 || info.LeadByte[i + 1] != 0);
       i += 2)
    code_page.AddLeadRange(info.LeadByte[i], info.LeadByte[i + 1]);
  return code_page;
}

}  // namespace

const CodePage& SystemCodePage() {
  static const CodePage code_page = ReadAnsiCodePage();
  return code_page;
}

}  // namespace qarvel
