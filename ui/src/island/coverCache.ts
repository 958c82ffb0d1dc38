/** Entries kept before the cache starts afresh. */
export const COVER_CACHE_ENTRIES = 50
/**
 * Size kept at most, keys and addresses together: a cover may be a data URL of a 4 MiB picture
 * (5.3 MiB as Base64), and 50 of those would hold hundreds of megabytes in the page. Counted in
 * characters, which for addresses and data URLs (ASCII) are bytes.
 */
export const COVER_CACHE_BYTES = 16 * 1024 * 1024

/** Covers of tracks already seen, so a returning track does not ask the host again. */
export class CoverCache {
  private readonly entries = new Map<string, string>()
  private bytes = 0

  constructor(
    private readonly limit = COVER_CACHE_ENTRIES,
    private readonly byteLimit = COVER_CACHE_BYTES,
  ) {}

  get(key: string): string | undefined {
    return this.entries.get(key)
  }

  /**
   * Empties the cache first when it already holds more than the entry limit; then drops the
   * oldest covers until the new one fits the size limit. A cover larger than the whole limit is
   * not kept.
   */
  set(key: string, url: string): void {
    if (this.entries.size > this.limit) this.clear()
    this.delete(key)
    const size = key.length + url.length
    if (size > this.byteLimit) return
    for (const oldest of this.entries.keys()) {
      if (this.bytes + size <= this.byteLimit) break
      this.delete(oldest)
    }
    this.entries.set(key, url)
    this.bytes += size
  }

  get size(): number {
    return this.entries.size
  }

  /** Size held, keys and addresses together. */
  get heldBytes(): number {
    return this.bytes
  }

  private delete(key: string): void {
    const url = this.entries.get(key)
    if (url === undefined) return
    this.entries.delete(key)
    this.bytes -= key.length + url.length
  }

  private clear(): void {
    this.entries.clear()
    this.bytes = 0
  }
}

export const trackKey = (title: string, artist: string) => (artist === '' ? title : `${title} - ${artist}`)
