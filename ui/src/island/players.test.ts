import { describe, expect, it } from 'vitest'
import { idleLine, musicTexts, playerDisplayName } from './players'
import { en, zh } from './testFixture'

describe('player display names', () => {
  it.each([
    ['netease', '网易云音乐', 'NetEase Cloud Music'],
    ['spotify', 'Spotify', 'Spotify'],
    ['apple', 'Apple Music', 'Apple Music'],
    ['qqmusic', 'QQ音乐', 'QQ Music'],
    ['kugou', '酷狗音乐', 'KuGou Music'],
    ['echo', 'Echo Music', 'Echo Music'],
    ['any', '任意播放器', 'Any player'],
    ['winamp', '未知平台', 'Unknown player'],
    ['toString', '未知平台', 'Unknown player'],
    ['unknown', '未知平台', 'Unknown player'],
  ])('%s shows as %s / %s', (p, zhName, enName) => {
    expect(playerDisplayName(p, zh)).toBe(zhName)
    expect(playerDisplayName(p, en)).toBe(enName)
  })

  it('writes the idle line', () => {
    expect(idleLine('Spotify', zh)).toBe('未在播放歌曲 - Spotify')
    expect(idleLine('Spotify', en)).toBe('Idle - Spotify')
  })
})

describe('music view texts', () => {
  const last = { title: '晴天', artist: '周杰伦' }
  it.each([
    ['before any track', { track: null, last: null, player: 'kugou' }, ['未在播放歌曲 - 酷狗音乐', '未在播放歌曲', '酷狗音乐']],
    ['while a track plays', { track: '晴天 - 周杰伦', last, player: 'kugou' }, ['晴天 - 周杰伦', '晴天', '周杰伦']],
    ['after it stopped, the last track stays', { track: null, last, player: 'spotify' }, ['未在播放歌曲 - Spotify', '晴天', '周杰伦']],
    ['a track with no artist', { track: '晴天', last: { title: '晴天', artist: '' }, player: 'x' }, ['晴天', '晴天', '未知歌手']],
  ])('%s', (_, report, [lineText, title, artist]) => {
    expect(musicTexts(report, zh)).toEqual({ lineText, title, artist })
  })

  it.each([
    ['names the followed session', 'VLC media player', 'any', '未在播放歌曲 - VLC media player'],
    ['cuts a long name without splitting a character', '😀'.repeat(30), 'any', `未在播放歌曲 - ${'😀'.repeat(23)}…`],
    ['names the choice while no session is followed', null, 'any', '未在播放歌曲 - 任意播放器'],
    ['a blank name counts as none', '  ', 'any', '未在播放歌曲 - 任意播放器'],
    ['a named player keeps its own name', 'Chromium', 'spotify', '未在播放歌曲 - Spotify'],
  ])('with any player, the idle line %s', (_, sessionName, player, lineText) => {
    const texts = musicTexts({ track: null, last: null, player, sessionName }, zh)
    expect(texts.lineText).toBe(lineText)
    expect(texts.artist).toBe(lineText.slice('未在播放歌曲 - '.length))
  })

  it('words of its own follow the language; the track does not', () => {
    expect(musicTexts({ track: null, last: null, player: 'qqmusic' }, en)).toEqual({
      lineText: 'Idle - QQ Music',
      title: 'Not playing',
      artist: 'QQ Music',
    })
    expect(musicTexts({ track: '晴天', last: { title: '晴天', artist: '' }, player: 'x' }, en).artist).toBe('Unknown artist')
  })
})
