#include "stats/byte_reader.h"

#include <cstring>

namespace tallix {

CByteReader::CByteReader(IByteSource& source, size_t bufferSize)
    : m_source(source), m_pBuffer(new uint8_t[bufferSize]), m_nBufferSize(bufferSize) {}

const uint8_t* CByteReader::Refill(size_t size) {
  if (m_bFailed || size > m_nBufferSize) {
    m_bFailed = true;
    return nullptr;
  }
  if (m_nEnd - m_nStart < size) {
    // Keep the unread tail and fill the rest of the buffer behind it.
    const size_t kept = m_nEnd - m_nStart;
    std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_nStart, kept);
    m_nBufferOffset += m_nStart;
    m_nStart = 0;
    m_nEnd = kept;
    while (m_nEnd < size) {
      size_t nRead = 0;
      if (!m_source.Read(m_pBuffer.get() + m_nEnd, m_nBufferSize - m_nEnd, nRead) || nRead == 0 ||
          nRead > m_nBufferSize - m_nEnd) {
        m_bFailed = true;
        return nullptr;
      }
      m_nEnd += nRead;
    }
  }
  const uint8_t* pPiece = m_pBuffer.get() + m_nStart;
  m_nStart += size;
  return pPiece;
}

}  // namespace tallix
