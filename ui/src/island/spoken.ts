// What assistive technology reads of the island. The capsule's own markup is drawn for the eye
// (flex rows of badges and fading items that the desktop's accessibility layer does not read as
// text), so the page keeps two plain text lines beside it: the content at rest, read on demand and
// never announced (the speed changes every 800 ms), and the notification or system message being
// shown, a polite live region announced once when it appears.
import { notificationTexts, type NotificationFields } from './notificationView'
import type { Translate } from './phrase'

export interface RestingContent {
  view: 'speed' | 'hardware' | 'music'
  /** Speed: the download item shows (else upload). Hardware: the CPU item shows (else RAM). */
  first: boolean
  downloadText: string
  uploadText: string
  cpuText: string
  ramText: string
  expanded: boolean
  lineText: string
  title: string
  artist: string
}

/** The content at rest in words: one sentence, the figure the capsule shows. */
export function restingWords(c: RestingContent, t: Translate): string {
  switch (c.view) {
    case 'speed':
      return c.first ? t('spoken.download', { speed: c.downloadText }) : t('spoken.upload', { speed: c.uploadText })
    case 'hardware':
      return c.first ? t('spoken.cpu', { load: c.cpuText }) : t('spoken.ram', { load: c.ramText })
    case 'music':
      return c.expanded ? `${c.title} - ${c.artist}` : c.lineText
  }
}

/** The notification as one sentence: app, title, body (the body only when it says more). */
export function notificationWords(n: NotificationFields, t: Translate): string {
  const shown = notificationTexts(n, t)
  const parts = [shown.appName, shown.title, shown.body].filter((p, i, all) => p !== '' && all.indexOf(p) === i)
  return parts.join(': ')
}
