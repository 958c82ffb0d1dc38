import { afterEach, describe, expect, it, vi } from 'vitest'
import { createPolls } from './polls'
import { stubLocalStorage } from '../test-support/memoryStorage'

const answers: [number, number][] = []

const MIB = 1024 * 1024

describe('island speed poll', () => {
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    // ms after the first reading, with 1 MiB down and 1 KiB up more each time: the texts shown
    ['on time', [800, 1600], ['1.3 MB/s 1.3 KB/s', '1.3 MB/s 1.3 KB/s']],
    ['late', [1600, 4800], ['640.0 KB/s 640 B/s', '320.0 KB/s 320 B/s']],
    ['early', [500, 1000], ['2.0 MB/s 2.0 KB/s', '2.0 MB/s 2.0 KB/s']],
    ['too close', [800, 810, 1600], ['1.3 MB/s 1.3 KB/s', '1.3 MB/s 1.3 KB/s', '2.5 MB/s 2.5 KB/s']],
  ])('a %s poll divides by the time that really passed', async (_, times, texts) => {
    let now = 0
    vi.stubGlobal('performance', { now: () => now })
    stubLocalStorage()
    const polls = createPolls({ say() {}, notify() {} })
    answers.push(...[0, ...times].map((_t, n): [number, number] => [1e6 + n * MIB, 1e6 + n * 1024]))
    polls.onTotals(answers.shift())
    const shown: string[] = []
    for (const t of times) {
      now = t
      polls.onTotals(answers.shift())
      shown.push(`${polls.readings.downloadText} ${polls.readings.uploadText}`)
    }
    expect(shown).toEqual(texts)
    expect(polls.readings.downloadHigh).toBe(texts.at(-1)!.includes('MB/s'))
  })
})

describe('island notification reading', () => {
  afterEach(() => vi.unstubAllGlobals())

  it.each<[string, Record<string, string>, unknown, unknown[]]>([
    ['a record shows its texts', { twl_msg_notify: 'true' }, { app_name: '微信', title: '张三', body: '好' }, [{ appName: '微信', title: '张三', body: '好' }]],
    ['notifications turned off since the host was told', {}, { app_name: '微信', title: '张三', body: '好' }, []],
    ['no record', { twl_msg_notify: 'true' }, null, []],
    ['a text in place of a record', { twl_msg_notify: 'true' }, 'x', []],
  ])('%s', (_, settings, record, shown) => {
    stubLocalStorage(settings)
    const notified: unknown[] = []
    createPolls({ say() {}, notify: (f) => void notified.push(f) }).onNotification(record)
    expect(notified).toEqual(shown)
  })
})
