#include "stats/byte_writer.h"

namespace tallix {

CByteWriter::CByteWriter(IByteSink& sink, size_t bufferSize)
    : m_sink(sink), m_pBuffer(new uint8_t[bufferSize]), m_nBufferSize(bufferSize) {}

uint8_t* CByteWriter::Reserve(size_t size) {
  if (size > m_nBufferSize) m_bFailed = true;
  if (!m_bFailed && m_nBufferSize - m_nUsed < size) Flush();
  if (m_bFailed) return nullptr;
  uint8_t* pRoom = m_pBuffer.get() + m_nUsed;
  m_nUsed += size;
  return pRoom;
}

bool CByteWriter::Flush() {
  if (!m_bFailed && m_nUsed > 0 && !m_sink.Write(m_pBuffer.get(), m_nUsed)) m_bFailed = true;
  m_nUsed = 0;
  return !m_bFailed;
}

}  // namespace tallix
